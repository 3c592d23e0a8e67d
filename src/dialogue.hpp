#pragma once

#include <functional>

#include "console.hpp"

// Runs the whole dialogue: the opening lines, one date after another while the user answers y, the
// summary, `close_results`, the closing lines and the wait for a last letter. Each computed date's
// result line and the summary go to the console and then to `results`. The end of the input ends the
// dialogue at whatever it was waiting for; an unfinished date is dropped. A date typed in its everyday
// form is taken at once (see take_and_write_everyday_date), with the same output as one answer at a time.
void run_dialogue(Console& console, Writer& results, const std::function<void()>& close_results);
