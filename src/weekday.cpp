#include "weekday.hpp"

// A Zeller-type congruence. Every quotient truncates toward zero, as a floating-point division followed
// by a conversion to integer would; the intermediates are 64-bit, so no input can overflow them.
std::int32_t compute_weekday_code(std::int32_t month, std::int32_t day, std::int32_t year) {
    if (month == 0) {
        return 0;  // no month at all: a code that names no day
    }
    // January and February count as months 13 and 14 of the previous year; every other month, negative
    // ones included, stays where it is.
    const std::int64_t month_shift = (month == 1 || month == 2) ? 1 : 0;  // [0, 1]
    const std::int64_t adjusted_year = year - month_shift;                // [-2^31 - 1, 2^31 - 1]
    const std::int64_t adjusted_month = month + 12 * month_shift;         // [-2^31, 2^31 - 1]

    const std::int64_t year_term = 5 * adjusted_year / 4;            // |.| < 2^33
    const std::int64_t month_term = (13 * adjusted_month + 13) / 5;  // |.| < 2^33
    const std::int64_t century_term = adjusted_year / 100;           // |.| < 2^25
    const std::int64_t quad_century_term = adjusted_year / 400;      // |.| < 2^23
    const std::int64_t day_sum =
        year_term + month_term - century_term + quad_century_term + day - 1;  // |.| < 2^35

    // % keeps the sign of day_sum: a negative day sum gives a code from -5 to 1.
    return static_cast<std::int32_t>(day_sum % 7 + 1);  // [-5, 7]
}
