#pragma once

// A run of the whole dialogue in memory.

#include <string>

#include "console.hpp"
#include "dialogue.hpp"
#include "expected_dialogue.hpp"

struct Transcript {
    std::string console;
    std::string results;
    std::size_t console_size_at_close = 0;  // how much the console held when the results were closed
};

// Runs the whole dialogue on `input`.
inline Transcript run(const std::string& input) {
    Transcript transcript;
    Console console{Reader(input), Writer(transcript.console)};
    Writer results(transcript.results);
    run_dialogue(console, results, [&] { transcript.console_size_at_close = transcript.console.size(); });
    return transcript;
}
