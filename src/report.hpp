#pragma once

#include <cstdint>
#include <ostream>

#include "date_triple.hpp"

// Writes the date right-aligned in 16 columns of the stream's current fill, then the weekday phrase
// right-aligned in 24 columns of dots and a line end, and flushes the stream. Leaves right alignment and
// the "." fill set on the stream, so the next line written to it pads its month with dots: the results
// file's lines after a run's first rely on that.
// Preconditions: weekday_code is from 1 to 7.
void write_result_line(std::ostream& out, const DateTriple& date, std::int32_t weekday_code);

// Writes "ERROR! Incorrect date value processed." as a line.
void write_error_line(std::ostream& out);

// Writes the tab-led line that counts the processed dates, singular for exactly one.
void write_summary_line(std::ostream& out, std::int64_t processed_count);
