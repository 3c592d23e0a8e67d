#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "date_triple.hpp"

// Writes the prompt and reads one whole number: blanks and line ends skipped, an optional sign, decimal
// digits. A line that holds no number in the signed 32-bit range there (letters, a lone sign, too many
// digits) is thrown away and the prompt written again; what follows a number on its line meets the next
// read.
// Returns: the number; nothing when the input has ended (the prompt's line is then ended on `out`).
std::optional<std::int32_t> read_whole_number(std::istream& in, std::ostream& out, std::string_view prompt);

// Reads one character, skipping blanks and line ends.
// Returns: the character; nothing when the input has ended (the pending line is then ended on `out`).
std::optional<char> read_answer(std::istream& in, std::ostream& out);

enum class EntryCheck {
    compute_date,  // the year passed: compute the date as it now stands
    skip_date,     // the year failed: no weekday belongs to this date
    input_ended,   // the input ended at a re-entry prompt: the date is dropped
};

// Checks month (1 to 12), day (1 to 31) and year (1753 on), in that order. For each field out of range
// it writes "INCORRECT ENTRY", asks once more and puts the answer in place as typed, unchecked.
// Returns: whether the date is computed, which only the year check decides.
EntryCheck check_entries(std::istream& in, std::ostream& out, DateTriple& date);
