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
    std::array<char, 65> text;  // [0, fill_size) is the month's fill, set by each copy
    std::size_t fill_size;      // [5, 15]
    std::size_t size;           // [48, 65]
};

// Returns: the date's result line, its fill not yet set. Preconditions: weekday_code is from 1 to 7.
ResultLine lay_out_result_line(const DateTriple& date, std::int32_t weekday_code);

// Writes the result line with `month_fill` before the month, in one write.
void write_result_line(Writer& out, char month_fill, ResultLine& line);

// Writes "ERROR! Incorrect date value processed." as a line.
void write_error_line(Writer& out);

// Writes the tab-led line that counts the processed dates, singular for exactly one.
void write_summary_line(Writer& out, std::int64_t processed_count);
