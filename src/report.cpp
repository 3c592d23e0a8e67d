#include "report.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t month_width = 16;
constexpr std::size_t phrase_width = 24;
constexpr std::size_t number_size = 11;  // the longest 32-bit number: "-2147483648"

// Indexed by weekday code - 1.
constexpr std::string_view weekday_phrases[] = {
    " falls on a Sunday",   " falls on a Monday", " falls on a Tuesday",  " falls on a Wednesday",
    " falls on a Thursday", " falls on a Friday", " falls on a Saturday",
};

}  // namespace

void write_result_line(Writer& out, char month_fill, const DateTriple& date, std::int32_t weekday_code) {
    std::array<char, number_size> month{};
    const char* const month_end = std::to_chars(month.data(), month.data() + month.size(), date.month).ptr;
    const auto month_size = static_cast<std::size_t>(month_end - month.data());  // [1, 11]
    const std::string_view phrase = weekday_phrases[weekday_code - 1];

    std::array<char, month_width + 2 * (1 + number_size) + phrase_width + 1> line{};
    char* next = std::fill_n(line.data(), month_width - month_size, month_fill);
    next = std::copy(month.cbegin(), month_end, next);
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.day).ptr;
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.year).ptr;
    next = std::fill_n(next, phrase_width - phrase.size(), '.');
    next = std::copy(phrase.begin(), phrase.end(), next);
    *next++ = '\n';
    out.write({line.data(), static_cast<std::size_t>(next - line.data())});
}

void write_error_line(Writer& out) {
    out.write("ERROR! Incorrect date value processed.\n");
}

void write_summary_line(Writer& out, std::int64_t processed_count) {
    const std::string count = std::to_string(processed_count);
    out.write(processed_count == 1 ? "\tThere was " + count + " date processed!\n"
                                   : "\tThere were " + count + " dates processed!\n");
}
