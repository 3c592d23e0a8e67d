// The everyday form of a date, told in a few comparisons, and its lines put in place in a few moves of
// fixed sizes, which come from the program's words when it is compiled.

#include "everyday_date.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ending.hpp"
#include "fixed_moves.hpp"
#include "report.hpp"
#include "weekday.hpp"
#include "words.hpp"

namespace {

constexpr bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

constexpr std::int32_t digit_value(char character) {
    return character - '0';
}

// Returns: how many digits (1 or 2) of a number without a leading zero stand at `at` before a line end,
// with the number in `value`; 0 when `at` holds no such number. Preconditions: 3 characters to read.
std::size_t small_number_size(const char* at, std::int32_t& value) {
    if (!is_digit(at[0]) || at[0] == '0') {
        return 0;
    }
    if (at[1] == '\n') {
        value = digit_value(at[0]);
        return 1;
    }
    if (!is_digit(at[1]) || at[2] != '\n') {
        return 0;
    }
    value = digit_value(at[0]) * 10 + digit_value(at[1]);
    return 2;
}

constexpr auto date_prompts =
    padded<words::month_prompt.size() + words::day_prompt.size() + words::year_prompt.size()>(
        words::month_prompt, words::day_prompt, words::year_prompt);
constexpr auto continue_question = padded<words::continue_question.size()>(words::continue_question);

// The month's two columns at most stand inside its columns of fill.
static_assert(month_width >= 2, "month_width: the everyday case needs room for a month of two digits");

// An everyday line from the month's column on is "MM/DD/YYYY" and the weekday's tail.
constexpr std::size_t numbers_end = month_width + 8;  // after "/DD/YYYY"
constexpr std::size_t longest_line = numbers_end + WeekdayTails::longest;
// What put_line writes from the line's start: its last move reaches past the line's end.
constexpr std::size_t line_moved = numbers_end + WeekdayTails::moved;
// What copy_line reads and writes: the longest line, rounded up to a move.
constexpr std::size_t copy_moved = rounded_to_sixteen(longest_line);

// Puts the result line of `typed` at `at`, with `month_fill` before the month and its numbers copied as
// typed (they have no sign or leading zero, so they read as the decimal numbers would be written), in
// moves of fixed sizes: line_moved characters from `at` are written. Preconditions: weekday_code is from
// 1 to 7; the digits lie in the reader's block, which holds two characters at the start of the month and
// of the day whatever their size. Returns: the size of the line, its line end included.
std::size_t put_line(char* at, char month_fill, const EverydayDate& typed, std::int32_t weekday_code) {
    fill_columns<month_width>(at, month_fill);
    // Two characters of the month and of the day whatever their size: after a single digit comes its line
    // end, which the slash then takes the place of.
    std::memcpy(at + month_width - typed.month_digits.size(), typed.month_digits.data(), 2);
    at[month_width] = '/';
    std::memcpy(at + month_width + 1, typed.day_digits.data(), 2);
    char* next = at + month_width + 1 + typed.day_digits.size();
    *next++ = '/';
    std::memcpy(next, typed.year_digits.data(), 4);
    return static_cast<std::size_t>(put_weekday_tail(next + 4, weekday_code) - at);
}

// Puts a copy of the result line `line`, put by put_line for a month of `month_size` digits, at `at` with
// `month_fill` before the month instead: copy_moved characters from `line` are read and written.
void copy_line(char* at, char month_fill, const char* line, std::size_t month_size) {
    move_in_sixteens<copy_moved>(at, line);
    // The month's columns but its last two are fill whatever the month; the one before its last holds the
    // first of two digits, else fill; the last holds a digit.
    const char before_last = at[month_width - 2];
    fill_columns<month_width>(at, month_fill);
    at[month_width - 2] = month_size == 2 ? before_last : month_fill;
    at[month_width - 1] = line[month_width - 1];
}

}  // namespace

bool find_everyday_date(std::string_view ahead, EverydayDate& typed) {
    if (ahead.size() < longest_everyday_date) {
        return false;
    }
    const char* const start = ahead.data();
    const char* at = start + (*start == '\n' ? 1 : 0);
    const std::size_t month_size = small_number_size(at, typed.date.month);
    if (month_size == 0 || typed.date.month > 12) {
        return false;
    }
    typed.month_digits = {at, month_size};
    at += month_size + 1;
    const std::size_t day_size = small_number_size(at, typed.date.day);
    if (day_size == 0 || typed.date.day > 31) {
        return false;
    }
    typed.day_digits = {at, day_size};
    at += day_size + 1;
    if (!is_digit(at[0]) || at[0] == '0' || !is_digit(at[1]) || !is_digit(at[2]) || !is_digit(at[3]) ||
        at[4] != '\n') {
        return false;
    }
    typed.date.year =
        ((digit_value(at[0]) * 10 + digit_value(at[1])) * 10 + digit_value(at[2])) * 10 + digit_value(at[3]);
    if (typed.date.year < 1753) {
        return false;
    }
    typed.year_digits = {at, 4};
    at += 5;
    // The answer is the first character that is no blank or line end; a blank here would be skipped.
    const char answer = *at;
    if (answer == ' ' || (answer >= '\t' && answer <= '\r')) {
        return false;
    }
    typed.answer = answer;
    typed.size = static_cast<std::size_t>(at + 1 - start);
    return true;
}

std::optional<char> take_and_write_everyday_date(Console& console, Writer& results, char results_fill) {
    if (!everyday_dates_at_once || ending::signal_arrived() || os::test_seam::stops_at_prompts()) {
        return std::nullopt;
    }
    EverydayDate typed;
    if (!find_everyday_date(console.in.ahead(), typed)) {
        return std::nullopt;
    }
    console.in.take(typed.size);
    const std::int32_t weekday_code = compute_weekday_code(typed.date.month, typed.date.day, typed.date.year);
    // The prompts and the console's result line in one room, then the line's copy in the results file's,
    // then the question: the results file's line is held while the console stands just after its own. Each
    // room covers what its moves reach, past what is held.
    Writer& out = console.out;
    char* const at = out.room(date_prompts.size + std::max(line_moved, copy_moved));
    move_in_sixteens<date_prompts.moved>(at, date_prompts.block.data());
    char* const line = at + date_prompts.size;
    const std::size_t line_size = put_line(line, '_', typed, weekday_code);
    out.hold(date_prompts.size + line_size);
    copy_line(results.room(copy_moved), results_fill, line, typed.month_digits.size());
    results.hold(line_size);
    move_in_sixteens<continue_question.moved>(out.room(continue_question.moved),
                                              continue_question.block.data());
    out.hold(continue_question.size);
    return typed.answer;
}
