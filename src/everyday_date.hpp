#pragma once

// A date typed in its everyday form, recognised in the reader's block so that it can be taken at once.

#include <cstddef>
#include <optional>
#include <string_view>

#include "date_triple.hpp"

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

// The fewest characters the block must hold for read_everyday_date to tell: the longest everyday date.
inline constexpr std::size_t longest_everyday_date = 13;  // "\n12\n31\n2000\ny"

// Returns: the everyday date that `ahead` starts with; nothing when it starts with anything else or is
// shorter than longest_everyday_date.
std::optional<EverydayDate> read_everyday_date(std::string_view ahead);
