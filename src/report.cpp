// The result, error and summary lines.

#include "report.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t phrase_width = 24;
constexpr std::size_t tail_size = phrase_width + 1;  // the phrase in its dots, and the line end
constexpr std::size_t tail_span = 32;                // what a copy of a tail moves

// What ends the result line for each weekday code - 1: the phrase right-aligned in its dots, and the
// line end, then NUL characters, so that it is copied as one move of a fixed size.
constexpr std::array<std::array<char, tail_span>, 7> weekday_tails = [] {
    constexpr std::string_view phrases[] = {
        " falls on a Sunday",   " falls on a Monday", " falls on a Tuesday",  " falls on a Wednesday",
        " falls on a Thursday", " falls on a Friday", " falls on a Saturday",
    };
    std::array<std::array<char, tail_span>, 7> tails{};
    for (std::size_t code = 0; code < tails.size(); ++code) {
        const std::string_view phrase = phrases[code];
        const std::size_t dots = phrase_width - phrase.size();
        for (std::size_t i = 0; i < dots; ++i) {
            tails[code][i] = '.';
        }
        for (std::size_t i = 0; i < phrase.size(); ++i) {
            tails[code][dots + i] = phrase[i];
        }
        tails[code][phrase_width] = '\n';
    }
    return tails;
}();

// Puts the weekday's tail at `next`, just after the year, as one move of tail_span characters.
// Returns: where the line ends.
char* put_tail(char* next, std::int32_t weekday_code) {
    move_in_sixteens<tail_span>(next, weekday_tails[static_cast<std::size_t>(weekday_code - 1)].data());
    return next + tail_size;
}

}  // namespace

ResultLine lay_out_result_line(const DateTriple& date, std::int32_t weekday_code) {
    constexpr std::size_t number_size = 11;  // the longest 32-bit number: "-2147483648"
    ResultLine line;
    char* const start = line.text.data();
    char* next = std::to_chars(start, start + number_size, date.month).ptr;
    line.fill_size = ResultLine::month_width - static_cast<std::size_t>(next - start);
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.day).ptr;
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.year).ptr;  // at most 35 characters in
    line.size = static_cast<std::size_t>(put_tail(next, weekday_code) - start);
    return line;
}

std::size_t put_result_line(char* at, char month_fill, const EverydayDate& typed, std::int32_t weekday_code) {
    constexpr std::size_t month_width = ResultLine::month_width;
    fill_sixteen(at, month_fill);
    // Two characters of the month and of the day whatever their size: after a single digit comes its line
    // end, which the slash then takes the place of.
    std::memcpy(at + month_width - typed.month_digits.size(), typed.month_digits.data(), 2);
    at[month_width] = '/';
    std::memcpy(at + month_width + 1, typed.day_digits.data(), 2);
    char* next = at + month_width + 1 + typed.day_digits.size();
    *next++ = '/';
    std::memcpy(next, typed.year_digits.data(), 4);
    return static_cast<std::size_t>(put_tail(next + 4, weekday_code) - at);
}

void put_result_line_copy(char* at, char month_fill, const char* line, std::size_t month_size) {
    constexpr std::size_t span = 64;
    move_in_sixteens<span>(at, line);
    // The first 14 columns are fill whatever the month; the 15th holds the first of two digits, else fill.
    const char fifteenth = at[ResultLine::month_width - 2];
    fill_sixteen(at, month_fill);
    at[ResultLine::month_width - 2] = month_size == 2 ? fifteenth : month_fill;
    at[ResultLine::month_width - 1] = line[ResultLine::month_width - 1];
}

void write_result_line(Writer& out, char month_fill, const ResultLine& line) {
    static_assert(ResultLine::month_width + ResultLine::span <= Writer::slack);
    const std::size_t size = line.fill_size + line.size;
    char* const at = out.room(size);
    fill_sixteen(at, month_fill);  // the fill, and the columns the month takes
    move_in_sixteens<ResultLine::span>(at + line.fill_size, line.text.data());
    out.hold(size);
}

void write_error_line(Writer& out) {
    out.write("ERROR! Incorrect date value processed.\n");
}

void write_summary_line(Writer& out, std::int64_t processed_count) {
    const std::string count = std::to_string(processed_count);
    out.write(processed_count == 1 ? "\tThere was " + count + " date processed!\n"
                                   : "\tThere were " + count + " dates processed!\n");
}
