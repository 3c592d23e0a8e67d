#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console.hpp"
#include "date_triple.hpp"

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

// Writes the result line with `month_fill` before the month, straight into the writer's block as two
// moves of fixed sizes.
void write_result_line(Writer& out, char month_fill, const ResultLine& line);

// Writes "ERROR! Incorrect date value processed." as a line.
void write_error_line(Writer& out);

// Writes the tab-led line that counts the processed dates, singular for exactly one.
void write_summary_line(Writer& out, std::int64_t processed_count);
