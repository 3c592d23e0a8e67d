#pragma once

#include <cstdint>

// A date as the user typed it: month, day and year, each any signed 32-bit number.
struct DateTriple {
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t year = 0;
};
