#pragma once

#include <cstdint>

#include "console.hpp"
#include "date_triple.hpp"

// Writes the result line: the month right-aligned in 16 columns of `month_fill`, "/", the day, "/", the
// year, the weekday phrase right-aligned in 24 columns of dots, and a line end, in one write.
// Preconditions: weekday_code is from 1 to 7.
void write_result_line(Writer& out, char month_fill, const DateTriple& date, std::int32_t weekday_code);

// Writes "ERROR! Incorrect date value processed." as a line.
void write_error_line(Writer& out);

// Writes the tab-led line that counts the processed dates, singular for exactly one.
void write_summary_line(Writer& out, std::int64_t processed_count);
