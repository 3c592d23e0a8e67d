#pragma once

// The fast case: a date typed in its everyday form, recognised in the reader's block and taken at once,
// with the same bytes as one answer at a time.

#include <cstddef>
#include <optional>
#include <string_view>

#include "console.hpp"
#include "date_triple.hpp"
#include "os_test_seam.hpp"

// A date whose four answers stand at the start of the reader's block as "M\nD\nY\nA" (after at most one
// line end): a month from 1 to 12, a day from 1 to 31 and a year from 1753 to 9999, each in decimal
// without a sign or a leading zero, then a continue answer that is no blank. Read one answer at a time,
// it would give this date, passing every entry check, and this answer.
struct EverydayDate {
    DateTriple date;
    char answer = 0;
    std::string_view month_digits;  // as typed, in the block
    std::string_view day_digits;
    std::string_view year_digits;
    std::size_t size = 0;  // the characters up to and with the answer
};

// The fewest characters the block must hold for find_everyday_date to tell: the longest everyday date.
inline constexpr std::size_t longest_everyday_date = 13;  // "\n12\n31\n2000\ny"

// Finds the everyday date that `ahead` starts with, into `typed` (where the caller keeps it, so that it is
// not copied there). Returns: whether there is one; false when `ahead` starts with anything else or is
// shorter than longest_everyday_date (`typed` is then left unfinished).
bool find_everyday_date(std::string_view ahead, EverydayDate& typed);

// Whether dates typed in their everyday form are taken at once, the program's way. A test seam: the tests
// that compare the two ways set it false, as PROGRAM1_TEST_ONE_ANSWER_AT_A_TIME does in the tests' own
// program; every date is then read one answer at a time.
inline bool everyday_dates_at_once = !os::test_seam::one_answer_at_a_time_asked();

// Takes the date at the start of the console's input when it is typed in its everyday form, and holds what
// reading it one answer at a time would: its three prompts, its result line on the console and, with
// `results_fill` before the month, in `results`, and the continue question. Not while an ending signal
// waits to end the run at the next prompt, or a test asks to stop at prompts: those dates go one answer
// at a time, which looks for them. Returns: the continue answer; nothing when the date is to be read the
// general way (nothing was taken then).
std::optional<char> take_and_write_everyday_date(Console& console, Writer& results, char results_fill);
