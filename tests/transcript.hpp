#pragma once

// A run of the whole dialogue in memory.

#include <string>

#include "console.hpp"
#include "dialogue.hpp"
#include "everyday_date.hpp"
#include "expected_dialogue.hpp"

struct Transcript {
    std::string console;
    std::string results;
    std::size_t console_size_at_close = 0;  // how much the console held when the results were closed
    std::size_t results_size_at_close = 0;  // how much the results held then
};

// How run() takes the dates typed in their everyday form: at once as the program does, or each one answer
// at a time, for the tests that compare the two.
enum class EverydayDates { at_once, one_answer_at_a_time };

// Runs the whole dialogue on `input`, with writers that send once they hold `limit` characters, taking
// everyday dates as `everyday_dates` says.
inline Transcript run(const std::string& input, std::size_t limit = Writer::default_limit,
                      EverydayDates everyday_dates = EverydayDates::at_once) {
    everyday_dates_at_once = everyday_dates == EverydayDates::at_once;
    Transcript transcript;
    Console console{Reader(input), Writer(transcript.console, limit)};
    Writer results(transcript.results, limit);
    run_dialogue(console, results, [&] {
        transcript.console_size_at_close = transcript.console.size();
        transcript.results_size_at_close = transcript.results.size();
    });
    everyday_dates_at_once = true;
    return transcript;
}
