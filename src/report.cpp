// The result, error and summary lines.

#include "report.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t month_width = 16;
constexpr std::size_t phrase_width = 24;

// Indexed by weekday code - 1.
constexpr std::string_view weekday_phrases[] = {
    " falls on a Sunday",   " falls on a Monday", " falls on a Tuesday",  " falls on a Wednesday",
    " falls on a Thursday", " falls on a Friday", " falls on a Saturday",
};

}  // namespace

ResultLine lay_out_result_line(const DateTriple& date, std::int32_t weekday_code) {
    constexpr std::size_t number_size = 11;  // the longest 32-bit number: "-2147483648"
    std::array<char, number_size> month;     // only what to_chars fills is read
    const char* const month_start = month.data();
    const char* const month_end = std::to_chars(month.data(), month.data() + number_size, date.month).ptr;
    ResultLine line;  // only what is set here and by write_result_line is read
    line.fill_size = month_width - static_cast<std::size_t>(month_end - month_start);
    std::copy(month_start, month_end, line.text.data() + line.fill_size);  // the month ends at column 16

    char* next = line.text.data() + month_width;
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.day).ptr;
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.year).ptr;
    const std::string_view phrase = weekday_phrases[weekday_code - 1];
    next = std::fill_n(next, phrase_width - phrase.size(), '.');
    next = std::copy(phrase.begin(), phrase.end(), next);
    *next++ = '\n';
    line.size = static_cast<std::size_t>(next - line.text.data());
    return line;
}

void write_result_line(Writer& out, char month_fill, ResultLine& line) {
    std::fill_n(line.text.data(), line.fill_size, month_fill);
    out.write({line.text.data(), line.size});
}

void write_error_line(Writer& out) {
    out.write("ERROR! Incorrect date value processed.\n");
}

void write_summary_line(Writer& out, std::int64_t processed_count) {
    const std::string count = std::to_string(processed_count);
    out.write(processed_count == 1 ? "\tThere was " + count + " date processed!\n"
                                   : "\tThere were " + count + " dates processed!\n");
}
