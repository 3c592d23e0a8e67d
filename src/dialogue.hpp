#pragma once

#include <functional>

#include "console.hpp"

// Runs the whole dialogue: the opening lines, one date after another while the user answers y, the
// summary, `close_results`, the closing lines and the wait for a last letter. Each computed date's
// result line and the summary go to the console and then to `results`. The end of the input ends the
// dialogue at whatever it was waiting for; an unfinished date is dropped.
//
// A date typed in its everyday form (see EverydayDate) that the reader holds whole is taken in one go,
// with the same output as one answer at a time; `everyday_dates` can force every date the general way,
// for the tests that compare the two.
enum class EverydayDates { at_once, one_answer_at_a_time };
void run_dialogue(Console& console, Writer& results, const std::function<void()>& close_results,
                  EverydayDates everyday_dates = EverydayDates::at_once);
