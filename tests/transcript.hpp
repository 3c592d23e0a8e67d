#pragma once

// A run of the whole dialogue in memory.

#include <sstream>
#include <string>

#include "dialogue.hpp"
#include "expected_dialogue.hpp"

struct Transcript {
    std::string console;
    std::string results;
    std::size_t console_size_at_close = 0;  // how much the console held when the results were closed
};

// Runs the whole dialogue on `input`.
inline Transcript run(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream results;
    Transcript transcript;
    run_dialogue(in, out, results, [&] { transcript.console_size_at_close = out.str().size(); });
    transcript.console = out.str();
    transcript.results = results.str();
    return transcript;
}
