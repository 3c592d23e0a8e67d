#pragma once

// The result, error and summary lines.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "date_triple.hpp"
#include "fixed_moves.hpp"
#include "words.hpp"
#include "writer.hpp"

// A result line: the month right-aligned in `month_width` columns of a fill (a longer month whole), "/", the
// day, "/", the year, then the weekday's tail: its phrase right-aligned in `phrase_width` columns of dots (a
// longer phrase whole), and a line end. Both widths may be set to any size that the checks below and in the
// everyday case let build; every piece that lays the line out follows them.
inline constexpr std::size_t month_width = 16;
inline constexpr std::size_t phrase_width = 24;

// The weekday's tail for each code - 1, laid out when the program is compiled, each in a block of one size
// (NUL characters after it), so that it is copied as one move of that size.
struct WeekdayTails {
    static constexpr std::size_t longest = [] {
        std::size_t size = 0;
        for (const std::string_view phrase : words::weekday_phrases) {
            size = std::max(size, std::max(phrase_width, phrase.size()) + 1);
        }
        return size;
    }();
    static constexpr std::size_t moved = rounded_to_sixteen(longest);
    // Whether every tail takes `longest` characters (no phrase longer than its columns): then no size
    // is looked up.
    static constexpr bool all_longest = [] {
        for (const std::string_view phrase : words::weekday_phrases) {
            if (phrase.size() > phrase_width) {
                return false;
            }
        }
        return true;
    }();

    std::array<std::array<char, moved>, 7> blocks{};
    std::array<std::size_t, 7> sizes{};
};

inline constexpr WeekdayTails weekday_tails = [] {
    WeekdayTails tails;
    for (std::size_t code = 0; code < tails.blocks.size(); ++code) {
        const std::string_view phrase = words::weekday_phrases[code];
        const std::size_t dots = phrase.size() < phrase_width ? phrase_width - phrase.size() : 0;
        std::size_t at = 0;
        for (; at < dots; ++at) {
            tails.blocks[code][at] = '.';
        }
        for (const char character : phrase) {
            tails.blocks[code][at++] = character;
        }
        tails.blocks[code][at++] = '\n';
        tails.sizes[code] = at;
    }
    return tails;
}();

// Puts the tail of `weekday_code` at `next`, as one move of WeekdayTails::moved characters.
// Preconditions: weekday_code is from 1 to 7. Returns: where the line ends.
inline char* put_weekday_tail(char* next, std::int32_t weekday_code) {
    const auto code = static_cast<std::size_t>(weekday_code - 1);
    move_in_sixteens<WeekdayTails::moved>(next, weekday_tails.blocks[code].data());
    if constexpr (WeekdayTails::all_longest) {
        return next + WeekdayTails::longest;
    } else {
        return next + weekday_tails.sizes[code];
    }
}

// A result line, laid out once for its copies on the console and in the results file, which differ only in
// the fill before the month.
struct ResultLine {
    static constexpr std::size_t longest_numbers = 35;  // three 32-bit numbers ("-2147483648") and two "/"
    static constexpr std::size_t moved = rounded_to_sixteen(longest_numbers + WeekdayTails::moved);

    std::array<char, moved> text{};  // from the month on, then NUL characters
    std::size_t fill_size = 0;       // the columns before the month: month_width less the month's, or none
    std::size_t size = 0;            // the characters of `text` from the month to the line end
};

// Returns: the date's result line. Preconditions: weekday_code is from 1 to 7.
ResultLine lay_out_result_line(const DateTriple& date, std::int32_t weekday_code);

// Writes the result line with `month_fill` before the month, straight into the writer's block as two
// moves of fixed sizes.
void write_result_line(Writer& out, char month_fill, const ResultLine& line);

// Writes words::error_line.
void write_error_line(Writer& out);

// Writes the tab-led line that counts the processed dates, singular for exactly one.
void write_summary_line(Writer& out, std::int64_t processed_count);
