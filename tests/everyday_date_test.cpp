#include "everyday_date.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

struct FormCase {
    const char* name;
    std::string ahead;               // what the reader's block holds from the next character on
    std::size_t cut;                 // how much of it has been read: the rest must not be looked at
    std::optional<DateTriple> date;  // nothing: not taken at once
    char answer;
    std::size_t size;
    friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class FindEverydayDate : public testing::TestWithParam<FormCase> {};

TEST_P(FindEverydayDate, TakesOnlyTheEverydayFormAndNothingPastWhatWasRead) {
    const FormCase& c = GetParam();
    EverydayDate typed_date;
    const std::optional<EverydayDate> typed =
        find_everyday_date(std::string_view(c.ahead).substr(0, c.cut), typed_date) ? std::optional(typed_date)
                                                                                   : std::nullopt;
    ASSERT_EQ(typed.has_value(), c.date.has_value());
    if (typed) {
        EXPECT_EQ(typed->date.month, c.date->month);
        EXPECT_EQ(typed->date.day, c.date->day);
        EXPECT_EQ(typed->date.year, c.date->year);
        EXPECT_EQ(typed->answer, c.answer);
        EXPECT_EQ(typed->size, c.size);
    }
}

const std::string rest = "\n1\n1\n1753\ny\n";  // what may follow, so that a date is never cut short by it

INSTANTIATE_TEST_SUITE_P(
    Table, FindEverydayDate,
    testing::Values(
        FormCase{"OneDigitEach", "1\n1\n1753\ny" + rest, 23, DateTriple{1, 1, 1753}, 'y', 10},
        FormCase{"TwoDigitsEach", "12\n31\n9999\nn" + rest, 24, DateTriple{12, 31, 9999}, 'n', 12},
        FormCase{"AfterTheLineEndOfTheAnswerBefore", "\n10\n10\n2010\nq" + rest, 25, DateTriple{10, 10, 2010},
                 'q', 13},
        FormCase{"AnyAnswerButABlank", "7\n4\n1776\n-" + rest, 22, DateTriple{7, 4, 1776}, '-', 10},
        FormCase{"FewerCharactersReadThanTheLongestDateTakes", "1\n1\n1753\ny" + rest, 12, std::nullopt, 0,
                 0},
        FormCase{"ALeadingZero", "07\n4\n1776\ny" + rest, 23, std::nullopt, 0, 0},
        FormCase{"ASign", "+7\n4\n1776\ny" + rest, 23, std::nullopt, 0, 0},
        FormCase{"Month13", "13\n1\n1753\ny" + rest, 23, std::nullopt, 0, 0},
        FormCase{"Day32", "1\n32\n1753\ny" + rest, 23, std::nullopt, 0, 0},
        FormCase{"Year1752", "1\n1\n1752\ny" + rest, 22, std::nullopt, 0, 0},
        // Each digit of the year looked at: a letter in any place is no everyday date.
        FormCase{"ALetterForTheYearsFirstDigit", "7\n4\no004\nn" + rest, 22, std::nullopt, 0, 0},
        FormCase{"ALetterForTheYearsSecondDigit", "7\n4\n2o04\nn" + rest, 22, std::nullopt, 0, 0},
        FormCase{"ALetterForTheYearsThirdDigit", "7\n4\n20o4\nn" + rest, 22, std::nullopt, 0, 0},
        FormCase{"ALetterForTheYearsLastDigit", "7\n4\n200o\nn" + rest, 22, std::nullopt, 0, 0},
        FormCase{"AFiveDigitYear", "1\n1\n10000\ny" + rest, 23, std::nullopt, 0, 0},
        FormCase{"ACarriageReturn", "1\r\n1\n1753\ny" + rest, 23, std::nullopt, 0, 0},
        FormCase{"TwoLineEndsBefore", "\n\n1\n1\n1753\ny" + rest, 24, std::nullopt, 0, 0},
        FormCase{"ABlankAnswer", "1\n1\n1753\n y" + rest, 23, std::nullopt, 0, 0},
        // A number ends at its line end only: anything else after it is left to the next read, which
        // throws its line away or reads it as the next answer.
        FormCase{"AOneDigitMonthEndedByASlash", "7/4\n1776\nn" + rest, 22, std::nullopt, 0, 0},
        FormCase{"AOneDigitDayEndedByABlank", "7\n4 1776\nn" + rest, 22, std::nullopt, 0, 0},
        FormCase{"ATwoDigitMonthEndedByASlash", "10/4\n1776\nn" + rest, 23, std::nullopt, 0, 0},
        FormCase{"ATwoDigitDayEndedByAHyphen", "10\n14-1776\nn" + rest, 24, std::nullopt, 0, 0},
        FormCase{"AYearEndedByACarriageReturn", "1\n1\n1753\ry" + rest, 22, std::nullopt, 0, 0},
        FormCase{"ACarriageReturnBeforeTheAnswer", "1\n1\n1753\n\ry" + rest, 23, std::nullopt, 0, 0},
        FormCase{"ATabBeforeTheAnswer", "1\n1\n1753\n\ty" + rest, 23, std::nullopt, 0, 0}),
    [](const testing::TestParamInfo<FormCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
