#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string_view>

#include "date_triple.hpp"

inline constexpr std::string_view results_file_name = "morvinta.txt";

// Writes the date right-aligned in 16 columns of the stream's current fill, then the weekday phrase
// right-aligned in 24 columns of dots. The stream keeps right alignment and the "." fill afterwards,
// so the next line written to it pads its month with dots.
// Preconditions: weekday_code is from 1 to 7.
void write_result_line(std::ostream& out, const DateTriple& date, std::int32_t weekday_code);

// Writes "ERROR! Incorrect date value processed." as a line.
void write_error_line(std::ostream& out);

// Writes the tab-led line that counts the processed dates, singular for exactly one.
void write_summary_line(std::ostream& out, std::int64_t processed_count);

// Opens the results file in the working directory for appending, creating it when missing.
// Returns: the stream; when the file cannot be opened, a stream that takes nothing, and a warning
// that says why on `warnings`.
std::ofstream open_results_file(std::ostream& warnings);

// Writes one warning line: what could not be done to the results file (`failed_action`, such as
// "open morvinta.txt for appending"), the system's reason for error_number (left out when 0), and that
// results are shown on the console only.
void warn_results_not_kept(std::ostream& warnings, std::string_view failed_action, int error_number);
