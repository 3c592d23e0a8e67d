#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console.hpp"
#include "date_triple.hpp"
#include "everyday_date.hpp"

// A result line, laid out once for its copies on the console and in the results file, which differ only in
// the fill before the month: the month right-aligned in 16 columns, "/", the day, "/", the year, the
// weekday phrase right-aligned in 24 columns of dots, and a line end.
struct ResultLine {
    static constexpr std::size_t month_width = 16;
    static constexpr std::size_t span = 64;  // what a copy moves of `text`, at least its longest size

    std::array<char, 96> text{};  // from the month on, then NUL characters
    std::size_t fill_size = 0;    // [5, 15]: the columns before the month
    std::size_t size = 0;         // [33, 60]: the characters of `text` from the month to the line end
};

// Returns: the date's result line. Preconditions: weekday_code is from 1 to 7.
ResultLine lay_out_result_line(const DateTriple& date, std::int32_t weekday_code);

// Puts the result line of a date typed in its everyday form at `at`, with `month_fill` before the month
// and its numbers copied as typed (they have no sign or leading zero, so they read as the decimal numbers
// would be written), in moves of fixed sizes: up to 80 characters from `at` may be written.
// Preconditions: weekday_code is from 1 to 7; the digits lie in the reader's block, which holds two
// characters at the start of the month and of the day whatever their size.
// Returns: the size of the line, its line end included.
std::size_t put_result_line(char* at, char month_fill, const EverydayDate& typed, std::int32_t weekday_code);

// The longest result line put_result_line puts ("12/31/2000", a Wednesday), its line end included.
inline constexpr std::size_t longest_everyday_line = 49;

// Puts a copy of the result line `line`, put by put_result_line for a month of `month_size` digits, at `at`
// with `month_fill` before the month instead: 64 characters from `line` are read and written.
void put_result_line_copy(char* at, char month_fill, const char* line, std::size_t month_size);

// Writes the result line with `month_fill` before the month, straight into the writer's block as two
// moves of fixed sizes.
void write_result_line(Writer& out, char month_fill, const ResultLine& line);

// Writes "ERROR! Incorrect date value processed." as a line.
void write_error_line(Writer& out);

// Writes the tab-led line that counts the processed dates, singular for exactly one.
void write_summary_line(Writer& out, std::int64_t processed_count);
