// The everyday form of a date, told in a few comparisons.

#include "everyday_date.hpp"

#include <cstdint>

namespace {

constexpr bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

constexpr std::int32_t digit_value(char character) {
    return character - '0';
}

// Returns: how many digits (1 or 2) of a number without a leading zero stand at `at` before a line end,
// with the number in `value`; 0 when `at` holds no such number. Preconditions: 3 characters to read.
std::size_t small_number(const char* at, std::int32_t& value) {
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

}  // namespace

std::optional<EverydayDate> read_everyday_date(std::string_view ahead) {
    if (ahead.size() < longest_everyday_date) {
        return std::nullopt;
    }
    const char* const start = ahead.data();
    const char* at = start + (*start == '\n' ? 1 : 0);
    EverydayDate typed;
    const std::size_t month_size = small_number(at, typed.date.month);
    if (month_size == 0 || typed.date.month > 12) {
        return std::nullopt;
    }
    typed.month_digits = {at, month_size};
    at += month_size + 1;
    const std::size_t day_size = small_number(at, typed.date.day);
    if (day_size == 0 || typed.date.day > 31) {
        return std::nullopt;
    }
    typed.day_digits = {at, day_size};
    at += day_size + 1;
    if (!is_digit(at[0]) || at[0] == '0' || !is_digit(at[1]) || !is_digit(at[2]) || !is_digit(at[3]) ||
        at[4] != '\n') {
        return std::nullopt;
    }
    typed.date.year =
        ((digit_value(at[0]) * 10 + digit_value(at[1])) * 10 + digit_value(at[2])) * 10 + digit_value(at[3]);
    if (typed.date.year < 1753) {
        return std::nullopt;
    }
    typed.year_digits = {at, 4};
    at += 5;
    // The answer is the first character that is no blank or line end; a blank here would be skipped.
    const char answer = *at;
    if (answer == ' ' || (answer >= '\t' && answer <= '\r')) {
        return std::nullopt;
    }
    typed.answer = answer;
    typed.size = static_cast<std::size_t>(at + 1 - start);
    return typed;
}
