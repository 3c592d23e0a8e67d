#pragma once

#include <cstdint>

// Returns: the weekday code of the date, 1 = Sunday ... 7 = Saturday; 0 or less names no day.
// Takes any three values. For a real Gregorian date from 1753 on it is the true weekday; day n of a month
// is the weekday n - 1 days after the month's first, so days 0 and 29 to 31 spill into the neighbouring
// months; month 13 is January of the next year; month 0 gives 0.
std::int32_t compute_weekday_code(std::int32_t month, std::int32_t day, std::int32_t year);
