#pragma once

#include <cstdint>

// Returns: the weekday code of the date, 1 = Sunday ... 7 = Saturday; 0 or less names no day.
// Takes any three values. For a real Gregorian date from 1753 on it is the true weekday; day n of a month
// is the weekday n - 1 days after the month's first, so days 0 and 29 to 31 spill into the neighbouring
// months; month 13 is January of the next year; month 0 gives 0.
//
// The congruence: with January and February counted as months 13 and 14 of the previous year,
//   day sum = 5 * year / 4 + (13 * month + 13) / 5 - year / 100 + year / 400 + day - 1
// and the code is day sum % 7 + 1. Every quotient and the remainder truncate toward zero, as a
// floating-point division converted to an integer would, so a negative day sum gives a code from -5 to 1.
// The intermediates are 64-bit, so none overflows.
constexpr std::int32_t compute_weekday_code(std::int32_t month, std::int32_t day, std::int32_t year) {
    if (month == 0) {
        return 0;  // no month at all: a code that names no day
    }
    const std::int64_t month_shift = (month == 1 || month == 2) ? 1 : 0;  // [0, 1]
    const std::int64_t adjusted_year = year - month_shift;                // [-2^31 - 1, 2^31 - 1]
    const std::int64_t adjusted_month = month + 12 * month_shift;         // [-2^31, 2^31 - 1]
    const std::int64_t day_sum = 5 * adjusted_year / 4 + (13 * adjusted_month + 13) / 5 -
                                 adjusted_year / 100 + adjusted_year / 400 + day - 1;  // |.| < 2^35
    return static_cast<std::int32_t>(day_sum % 7 + 1);                                 // [-5, 7]
}
