/*
 * Checks the exact text of the report's lines: one result line per date, the summary and the error
 * line. Each test lets the report's functions write through a Writer bound to a string, calls
 * send(), and only then compares that string. Result lines are checked twice over, against literal
 * lines in a table and against the same layout rebuilt with output streams. The weekday code is
 * handed in with the date, so nothing here tests whether a date really falls on that day.
 */
#include "report.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "words.hpp"

namespace {

struct ResultLineCase {
    const char* name;
    DateTriple date;
    std::int32_t weekday_code;
    std::string line;  // with blanks before the month
    // GoogleTest finds this by argument-dependent lookup and shows a failed case as its expected
    // line, not as raw bytes.
    friend void PrintTo(const ResultLineCase& c, std::ostream* os) { *os << c.line; }
};

class WriteResultLine : public testing::TestWithParam<ResultLineCase> {};

TEST_P(WriteResultLine, PadsTheMonthWithTheFillAndThePhraseWithDots) {
    std::string written;
    Writer out(written);
    ResultLine line = lay_out_result_line(GetParam().date, GetParam().weekday_code);
    write_result_line(out, ' ', line);
    out.send();
    EXPECT_EQ(written, GetParam().line);
}

// The month fills 16 columns and the phrase 24: 1 gets 15 blanks before it and 12 gets 14, while "
// falls on a Sunday" (18 characters) gets 6 dots and " falls on a Wednesday" (21) gets 3. A minus
// sign counts as a column, so INT32_MIN, 11 characters long, leaves 5 blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteResultLine,
    testing::Values(
        ResultLineCase{"Sunday", {1, 7, 1753}, 1, "               1/7/1753...... falls on a Sunday\n"},
        ResultLineCase{"Monday", {1, 1, 1753}, 2, "               1/1/1753...... falls on a Monday\n"},
        ResultLineCase{"Tuesday", {12, 1, 2026}, 3, "              12/1/2026..... falls on a Tuesday\n"},
        ResultLineCase{"WednesdayWithTwoDigitMonthAndDay",
                       {10, 31, 2001},
                       4,
                       "              10/31/2001... falls on a Wednesday\n"},
        ResultLineCase{"Thursday", {3, 1, 1753}, 5, "               3/1/1753.... falls on a Thursday\n"},
        ResultLineCase{"Friday", {3, 2, 1753}, 6, "               3/2/1753...... falls on a Friday\n"},
        ResultLineCase{"SaturdayOfANineDigitYear",
                       {11, 10, 123456789},
                       7,
                       "              11/10/123456789.... falls on a Saturday\n"},
        ResultLineCase{
            "NegativeMonthAndDay", {-5, -3, 1753}, 1, "              -5/-3/1753...... falls on a Sunday\n"},
        ResultLineCase{"EveryFieldAtItsLowest",
                       {INT32_MIN, INT32_MIN, INT32_MIN},
                       4,
                       "     -2147483648/-2147483648/-2147483648... falls on a Wednesday\n"},
        ResultLineCase{"HighestMonthAndYearWithDay0",
                       {INT32_MAX, 0, INT32_MAX},
                       5,
                       "      2147483647/0/2147483647.... falls on a Thursday\n"}),
    [](const testing::TestParamInfo<ResultLineCase>& param_info) {
        // GoogleTest takes only letters, digits and underscores here, and each name must be unique
        // in the suite.
        return std::string(param_info.param.name);
    });

// The line as output streams lay it out with the program's widths, whatever they are set to: the month
// right-aligned in month_width columns of the fill, the phrase in phrase_width columns of dots, a longer
// field whole.
std::string as_streams_lay_it_out(char fill, const DateTriple& date, std::int32_t weekday_code) {
    std::ostringstream line;
    // setw holds for the next field only, so day and year are never padded; setfill lasts, so the
    // dots must be set again before the phrase. Codes start at 1, hence the index one lower.
    line << std::right << std::setfill(fill) << std::setw(static_cast<int>(month_width)) << date.month << '/'
         << date.day << '/' << date.year << std::setfill('.') << std::setw(static_cast<int>(phrase_width))
         << words::weekday_phrases[static_cast<std::size_t>(weekday_code - 1)] << '\n';
    return line.str();
}

TEST(WriteResultLine, LaysTheLineOutAsStreamsWithTheSameWidthsDo) {
    // The lowest month is written as a subtraction because 2147483648 does not fit a 32-bit int.
    const DateTriple dates[] = {{1, 1, 1753},
                                {12, 31, 9999},
                                {7, 4, 1776},
                                {123456, 7, 2026},
                                {-2147483647 - 1, 1, 1},
                                {2147483647, 31, 2147483647},
                                {1234567890, 12, 12},
                                {0, 0, 0}};
    for (const DateTriple& date : dates) {
        for (std::int32_t code = 1; code <= 7; ++code) {
            // With '.' the month's fill is the same character as the phrase's.
            for (const char fill : {' ', '_', '.'}) {
                SCOPED_TRACE(as_streams_lay_it_out(fill, date, code));
                std::string written;
                Writer out(written);
                write_result_line(out, fill, lay_out_result_line(date, code));
                out.send();
                EXPECT_EQ(written, as_streams_lay_it_out(fill, date, code));
            }
        }
    }
}

TEST(WriteResultLine, PutsTheGivenFillBeforeTheMonth) {
    std::string written;
    Writer out(written);
    // Laid out once and written three times: the fill is chosen at each write, and no write may
    // alter what the next one puts out.
    ResultLine line = lay_out_result_line(DateTriple{7, 4, 1776}, 5);
    for (const char fill : {'_', '.', '*'}) {
        write_result_line(out, fill, line);
    }
    out.send();
    EXPECT_EQ(written,
              "_______________7/4/1776.... falls on a Thursday\n"
              "...............7/4/1776.... falls on a Thursday\n"
              "***************7/4/1776.... falls on a Thursday\n");
}

TEST(WriteSummaryLine, IsSingularForExactlyOneDate) {
    // Zero takes the plural, and 3000000000 lies above INT32_MAX, so a count cut to 32 bits would
    // show.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "\tThere were 0 dates processed!\n"},
        {1, "\tThere was 1 date processed!\n"},
        {2, "\tThere were 2 dates processed!\n"},
        {3000000000, "\tThere were 3000000000 dates processed!\n"},
    };
    for (const auto& [count, line] : cases) {
        SCOPED_TRACE(count);
        std::string written;
        Writer out(written);
        write_summary_line(out, count);
        out.send();
        EXPECT_EQ(written, line);
    }
}

TEST(WriteErrorLine, IsTheFixedMessage) {
    std::string written;
    Writer out(written);
    write_error_line(out);
    out.send();
    EXPECT_EQ(written, "ERROR! Incorrect date value processed.\n");
}

}  // namespace
