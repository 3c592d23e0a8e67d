/*
 * Checks compute_weekday_code against two independent oracles: the calendar of std::chrono and a
 * floating-point statement of the congruence. The chrono side covers real dates and days counted
 * past a month's ends; the recipe covers the inputs no calendar can name, such as negative day
 * sums and fields at the 32-bit limits. A table of named cases sits between them, with codes
 * written out by hand or taken from whichever oracle reaches that input. The sweeps stop at their
 * first mismatch and print the date that caused it.
 */
#include "weekday.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// The standard library's weekday as a code: 1 = Sunday ... 7 = Saturday.
std::int32_t chrono_code(sys_days date) {
    // c_encoding() counts from 0 for Sunday, hence the 1 added.
    return static_cast<std::int32_t>(std::chrono::weekday(date).c_encoding()) + 1;
}

// The standard library's code for day `d` counted from the first of the month, so that day 0 and days past
// the month's end fall in the neighbouring months. Years are mapped into the library's range through the
// 400-year Gregorian cycle, in which every weekday repeats.
std::int32_t chrono_code_counted(std::int32_t m, std::int32_t d, std::int64_t y) {
    // The inner % keeps the sign of y, so adding 400 and reducing again brings negative years into
    // range too. Year 2147483647 leaves 47 and is looked up as 2047.
    const std::int64_t year_in_cycle = 2000 + ((y % 400) + 400) % 400;  // [2000, 2399]
    const sys_days first =
        year_month_day(year(static_cast<int>(year_in_cycle)), month(static_cast<unsigned>(m)), day(1));
    // d - 1 is formed in 32 bits, so d must be above int_min; the table takes its extreme days
    // from the recipe instead.
    return chrono_code(first + days(d - 1));
}

// The congruence as first written down: the January/February shift from 1.0 / month + 0.6, and every
// quotient a double division truncated on conversion. Integer products are formed in 64 bits, so it is
// defined for every input.
std::int32_t floating_point_recipe(std::int32_t m, std::int32_t d, std::int32_t y) {
    // Month 0 has to leave before the division below: 1.0 / 0 is infinite, and converting that to
    // an integer is undefined.
    if (m == 0) {
        return 0;
    }
    // Gives 1 for months 1 and 2 (1.6 and 1.1 truncated) and 0 for every other month: month 3
    // gives 0.93 and month -1 gives -0.4. January 1753 is therefore counted as month 13 of 1752.
    const auto month_shift = static_cast<std::int64_t>(1.0 / m + 0.6);
    const std::int64_t adjusted_year = y - month_shift;
    const std::int64_t adjusted_month = 12 * month_shift + m;
    const double century = static_cast<double>(adjusted_year) / 100.0;
    // Truncation goes toward zero, not down, which matters for negative years: in March of year -1
    // the year term is -5 / 4.0 = -1.25, which becomes -1. An integer form has to round the same
    // way.
    const auto quad_century_term = static_cast<std::int64_t>(century / 4.0);
    const auto century_term = static_cast<std::int64_t>(century);
    const auto year_term = static_cast<std::int64_t>(static_cast<double>(5 * adjusted_year) / 4.0);
    const auto month_term = static_cast<std::int64_t>(static_cast<double>(13 * adjusted_month + 13) / 5.0);
    // For 1/1/1753 this is 2190 + 36 - 17 + 4 + 1 - 1 = 2213, which leaves 1 on division by 7 and
    // so gives code 2, a Monday.
    const std::int64_t day_sum = year_term + month_term - century_term + quad_century_term + d - 1;
    // The remainder takes the sign of the day sum, so codes run from -5 to 7. A negative sum such
    // as -1 gives 0, the same code as month 0.
    return static_cast<std::int32_t>(day_sum % 7 + 1);
}

TEST(ComputeWeekdayCode, EveryDayFrom1753To9999MatchesStdChrono) {
    const sys_days last = year_month_day(year(9999), month(12), day(31));
    // Stepping a day count instead of three nested fields leaves month lengths and leap days to
    // the library.
    for (sys_days date = year_month_day(year(1753), month(1), day(1)); date <= last; date += days(1)) {
        const year_month_day ymd(date);
        const auto m = static_cast<std::int32_t>(static_cast<unsigned>(ymd.month()));
        const auto d = static_cast<std::int32_t>(static_cast<unsigned>(ymd.day()));
        const auto y = static_cast<std::int32_t>(static_cast<int>(ymd.year()));
        ASSERT_EQ(compute_weekday_code(m, d, y), chrono_code(date)) << m << '/' << d << '/' << y;
    }
}

TEST(ComputeWeekdayCode, YearsUpToTheTopOfTheRangeFollowTheGregorianCycle) {
    std::vector<std::int32_t> years = {10000, 99999, 1000000, 2147482000, int_max - 1, int_max};
    // The fixed seed makes a failing year come up again on the next run.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::int32_t> any_year(10000, int_max);
    for (int i = 0; i < 2000; ++i) {
        years.push_back(any_year(random));
    }
    for (const std::int32_t y : years) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            // Every month gets 31 days, so 2/31 is compared as a day in early March.
            for (std::int32_t d = 1; d <= 31; ++d) {
                ASSERT_EQ(compute_weekday_code(m, d, y), chrono_code_counted(m, d, y))
                    << m << '/' << d << '/' << y;
            }
        }
    }
}

TEST(ComputeWeekdayCode, DaysOutsideTheMonthCountFromItsFirst) {
    for (const std::int32_t y : {1753, 1800, 1900, 2000, 2023, 2024, 2100}) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            // Day sums stay positive even at the lowest corner, 3/-400/1753 with 1787, so the true
            // weekday is expected throughout; negative sums are left to the table.
            for (std::int32_t d = -400; d <= 400; ++d) {
                ASSERT_EQ(compute_weekday_code(m, d, y), chrono_code_counted(m, d, y))
                    << m << '/' << d << '/' << y;
            }
        }
    }
}

struct WeekdayCase {
    const char* what;
    std::int32_t month;
    std::int32_t day;
    std::int32_t year;
    std::int32_t code;
    // GoogleTest finds this by argument-dependent lookup and shows the description in place of the
    // struct's raw bytes.
    friend void PrintTo(const WeekdayCase& c, std::ostream* os) { *os << c.what; }
};

// The plain TESTs of the same name do not use this class; the parameterized cases are listed apart
// from them, under the Table/ prefix.
class ComputeWeekdayCode : public testing::TestWithParam<WeekdayCase> {};

TEST_P(ComputeWeekdayCode, GivesTheExpectedCode) {
    const WeekdayCase& c = GetParam();
    EXPECT_EQ(compute_weekday_code(c.month, c.day, c.year), c.code) << c.what;
}

// 3/d/1753 has a day sum of 2187 + d, so these days reach the negative day sums.
INSTANTIATE_TEST_SUITE_P(
    Table, ComputeWeekdayCode,
    testing::Values(
        WeekdayCase{"first accepted day, a Monday", 1, 1, 1753, 2},
        WeekdayCase{"first Sunday of 1753", 1, 7, 1753, 1}, WeekdayCase{"last day of 1753", 12, 31, 1753, 2},
        WeekdayCase{"end of February", 2, 28, 1753, 4},
        WeekdayCase{"February 29 of a common year is March 1", 2, 29, 1753, 5},
        WeekdayCase{"February 30 of a common year is March 2", 2, 30, 1753, 6},
        WeekdayCase{"February 29, 1900 is March 1, 1900", 2, 29, 1900, 5},
        WeekdayCase{"February 29, 2000 is the day before March 1", 2, 29, 2000, 3},
        WeekdayCase{"month 13 is January of the next year", 13, 1, 1753, 3},
        WeekdayCase{"month 14 is February of the next year", 14, 1, 1753, 6},
        WeekdayCase{"a negative month is not shifted", -1, 1, 1753, 2},
        WeekdayCase{"month 0 names no day", 0, 1, 1753, 0},
        WeekdayCase{"month 0 names no day at any date", 0, int_min, int_max, 0},
        WeekdayCase{"day sum -1", 3, -2188, 1753, 0}, WeekdayCase{"day sum -2", 3, -2189, 1753, -1},
        WeekdayCase{"day sum -6", 3, -2193, 1753, -5}, WeekdayCase{"day sum -7", 3, -2194, 1753, 1},
        WeekdayCase{"last representable year", 12, 31, int_max, chrono_code_counted(12, 31, int_max)},
        WeekdayCase{"January of the last year", 1, 1, int_max, chrono_code_counted(1, 1, int_max)},
        WeekdayCase{"lowest day", 3, int_min, 1753, floating_point_recipe(3, int_min, 1753)},
        WeekdayCase{"highest day", 3, int_max, 1753, floating_point_recipe(3, int_max, 1753)},
        WeekdayCase{"every field at its lowest", int_min, int_min, int_min,
                    floating_point_recipe(int_min, int_min, int_min)},
        WeekdayCase{"every field at its highest", int_max, int_max, int_max,
                    floating_point_recipe(int_max, int_max, int_max)}),
    [](const testing::TestParamInfo<WeekdayCase>& param_info) {
        // The description in CamelCase: "day sum -1" is DaySumMinus1.
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in a case name, and each name
        // must be unique, so two descriptions may not differ in punctuation or spacing alone.
        bool word_start = true;
        for (const char* at = param_info.param.what; *at != '\0'; ++at) {
            if (std::isalnum(static_cast<unsigned char>(*at)) != 0) {
                name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(*at))) : *at;
                word_start = false;
            } else {
                // Reading at[1] stays inside the string, since *at is not yet the terminator.
                name += *at == '-' && std::isdigit(static_cast<unsigned char>(at[1])) != 0 ? "Minus" : "";
                word_start = true;
            }
        }
        return name;
    });

// The integer form must give the floating-point form's code for every input: swept over every boundary
// that matters to a term, then over random triples.
TEST(ComputeWeekdayCode, EqualsTheFloatingPointRecipeForEveryInput) {
    std::vector<std::int32_t> months = {int_min, int_min + 1, int_max - 1, int_max};
    for (std::int32_t m = -30; m <= 30; ++m) {
        months.push_back(m);
    }
    // Values on both sides of multiples of 4, 100 and 400, and of zero, are where a truncated
    // quotient changes.
    const std::vector<std::int32_t> days_and_years = {
        int_min, int_min + 1, -1000000000, -2194, -401,  -400,       -399,        -101,   -100,
        -99,     -5,          -4,          -1,    0,     1,          2,           3,      4,
        5,       99,          100,         101,   399,   400,        401,         1752,   1753,
        1754,    1900,        2000,        9999,  10000, 1000000000, int_max - 1, int_max};
    for (const std::int32_t m : months) {
        for (const std::int32_t d : days_and_years) {
            for (const std::int32_t y : days_and_years) {
                ASSERT_EQ(compute_weekday_code(m, d, y), floating_point_recipe(m, d, y))
                    << m << '/' << d << '/' << y;
            }
        }
    }
    std::mt19937 random(1753);
    std::uniform_int_distribution<std::int32_t> any_value(int_min, int_max);
    std::uniform_int_distribution<std::int32_t> small_value(-1000, 3000);
    std::uniform_int_distribution<std::int32_t> near_a_month(-5, 40);
    for (int i = 0; i < 1000000; ++i) {
        // The periods 2, 5 and 3 share no factor, so every mix of wide and narrow fields turns up
        // within 30 rounds.
        const std::int32_t m = i % 2 == 0 ? any_value(random) : small_value(random);
        const std::int32_t d = i % 5 == 0 ? any_value(random) : near_a_month(random);
        const std::int32_t y = i % 3 == 0 ? small_value(random) : any_value(random);
        ASSERT_EQ(compute_weekday_code(m, d, y), floating_point_recipe(m, d, y)) << m << '/' << d << '/' << y;
    }
}

}  // namespace
