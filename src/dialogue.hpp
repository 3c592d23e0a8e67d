#pragma once

#include <functional>
#include <istream>
#include <ostream>

#include "date_triple.hpp"

// Writes the three date prompts and reads month, day and year into `date`, in that order.
// Returns: false when the input ended before the year was read; the date is then unfinished.
bool read_date(std::istream& in, std::ostream& out, DateTriple& date);

// Runs the whole dialogue: the opening lines, one date after another while the user answers y, the
// summary, `close_results`, the closing lines and the wait for a last letter. Each computed date's
// result line and the summary go to `out` and then to `results`. The end of the input ends the dialogue
// at whatever it was waiting for; an unfinished date is dropped.
void run_dialogue(std::istream& in, std::ostream& out, std::ostream& results,
                  const std::function<void()>& close_results);
