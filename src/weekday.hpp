#pragma once

#include <array>
#include <cstdint>

// The weekday congruence: with January and February counted as months 13 and 14 of the previous year,
//   day sum = 5 * year / 4 + (13 * month + 13) / 5 - year / 100 + year / 400 + day - 1
// and the weekday code is day sum % 7 + 1. Every quotient and the remainder truncate toward zero, as a
// floating-point division converted to an integer would, so a negative day sum gives a code from -5 to 1.
namespace weekday_congruence {

// Returns: the code for any three values except month 0. The intermediates are 64-bit, so none overflows.
constexpr std::int32_t any_date(std::int32_t month, std::int32_t day, std::int32_t year) {
    const std::int64_t month_shift = (month == 1 || month == 2) ? 1 : 0;  // [0, 1]
    const std::int64_t adjusted_year = year - month_shift;                // [-2^31 - 1, 2^31 - 1]
    const std::int64_t adjusted_month = month + 12 * month_shift;         // [-2^31, 2^31 - 1]
    const std::int64_t day_sum = 5 * adjusted_year / 4 + (13 * adjusted_month + 13) / 5 -
                                 adjusted_year / 100 + adjusted_year / 400 + day - 1;  // |.| < 2^35
    return static_cast<std::int32_t>(day_sum % 7 + 1);                                 // [-5, 7]
}

// (13 * adjusted month + 13) / 5 - 1, for January (adjusted month 13) to December.
inline constexpr std::array<std::int64_t, 12> month_term_less_one = {35, 38, 9,  12, 14, 17,
                                                                     19, 22, 25, 27, 30, 32};

// Returns: the same code as any_date for a month from 1 to 12, a year of 1 or more and any day.
// The adjusted year is then non-negative, so its quotients truncate as floor division does and fit
// 32-bit unsigned arithmetic: 5 * year / 4 is year + year / 4, and year / 400 is (year / 100) / 4.
constexpr std::int32_t positive_year_date(std::int32_t month, std::int32_t day, std::int32_t year) {
    const std::uint32_t adjusted_year =
        static_cast<std::uint32_t>(year) - (month <= 2 ? 1u : 0u);  // [0, 2^31)
    const std::uint32_t century = adjusted_year / 100;
    const std::uint32_t year_terms = adjusted_year + adjusted_year / 4 - century + century / 4;  // [0, 2^32)
    const std::int64_t day_sum =
        year_terms + month_term_less_one[static_cast<std::size_t>(month - 1)] + day;  // |.| < 2^33
    return static_cast<std::int32_t>(day_sum % 7 + 1);                                // [-5, 7]
}

}  // namespace weekday_congruence

// Returns: the weekday code of the date, 1 = Sunday ... 7 = Saturday; 0 or less names no day.
// Takes any three values. For a real Gregorian date from 1753 on it is the true weekday; day n of a month
// is the weekday n - 1 days after the month's first, so days 0 and 29 to 31 spill into the neighbouring
// months; month 13 is January of the next year; month 0 gives 0.
constexpr std::int32_t compute_weekday_code(std::int32_t month, std::int32_t day, std::int32_t year) {
    if (static_cast<std::uint32_t>(month) - 1u < 12u && year > 0) [[likely]] {
        return weekday_congruence::positive_year_date(month, day, year);
    }
    if (month == 0) {
        return 0;  // no month at all: a code that names no day
    }
    return weekday_congruence::any_date(month, day, year);
}
