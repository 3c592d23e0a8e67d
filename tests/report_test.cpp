#include "report.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

struct ResultLineCase {
    DateTriple date;
    std::int32_t weekday_code;
    std::string line;  // as written to a fresh stream
    friend void PrintTo(const ResultLineCase& c, std::ostream* os) { *os << c.line; }
};

class WriteResultLine : public testing::TestWithParam<ResultLineCase> {};

TEST_P(WriteResultLine, PadsTheMonthWithTheFillAndThePhraseWithDots) {
    std::ostringstream out;
    write_result_line(out, GetParam().date, GetParam().weekday_code);
    EXPECT_EQ(out.str(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteResultLine,
    testing::Values(
        ResultLineCase{{1, 7, 1753}, 1, "               1/7/1753...... falls on a Sunday\n"},
        ResultLineCase{{1, 1, 1753}, 2, "               1/1/1753...... falls on a Monday\n"},
        ResultLineCase{{12, 1, 2026}, 3, "              12/1/2026..... falls on a Tuesday\n"},
        ResultLineCase{{10, 31, 2001}, 4, "              10/31/2001... falls on a Wednesday\n"},
        ResultLineCase{{3, 1, 1753}, 5, "               3/1/1753.... falls on a Thursday\n"},
        ResultLineCase{{3, 2, 1753}, 6, "               3/2/1753...... falls on a Friday\n"},
        ResultLineCase{{11, 10, 123456789}, 7, "              11/10/123456789.... falls on a Saturday\n"},
        ResultLineCase{{-5, -3, 1753}, 1, "              -5/-3/1753...... falls on a Sunday\n"},
        ResultLineCase{{INT32_MIN, INT32_MIN, INT32_MIN},
                       4,
                       "     -2147483648/-2147483648/-2147483648... falls on a Wednesday\n"},
        ResultLineCase{
            {INT32_MAX, 0, INT32_MAX}, 5, "      2147483647/0/2147483647.... falls on a Thursday\n"}));

TEST(WriteResultLine, LeavesDotsAsTheFillForTheNextLine) {
    std::ostringstream file;
    write_result_line(file, {1, 1, 1753}, 2);
    write_result_line(file, {12, 31, 1753}, 2);
    EXPECT_EQ(file.str(),
              "               1/1/1753...... falls on a Monday\n"
              "..............12/31/1753...... falls on a Monday\n");
    EXPECT_EQ(file.fill(), '.');
    EXPECT_EQ(file.flags() & std::ios::adjustfield, std::ios::right);
}

TEST(WriteResultLine, TakesTheFillSetBeforeIt) {
    std::ostringstream console;
    console << std::setfill('_');
    write_result_line(console, {1, 1, 1753}, 2);
    const std::string line = "_______________1/1/1753...... falls on a Monday\n";
    EXPECT_EQ(console.str(), line);
    EXPECT_EQ(line.size(), 48u);  // 47 characters and the line end
}

TEST(WriteResultLine, TakesAnyFillAndWritesNothingOnABadStream) {
    std::ostringstream out;
    out << std::setfill('*');
    write_result_line(out, {7, 4, 1776}, 5);
    EXPECT_EQ(out.str(), "***************7/4/1776.... falls on a Thursday\n");
    out.setstate(std::ios::badbit);
    write_result_line(out, {7, 4, 1776}, 5);
    EXPECT_EQ(out.str(), "***************7/4/1776.... falls on a Thursday\n");
}

TEST(WriteSummaryLine, IsSingularForExactlyOneDate) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "\tThere were 0 dates processed!\n"},
        {1, "\tThere was 1 date processed!\n"},
        {2, "\tThere were 2 dates processed!\n"},
        {3000000000, "\tThere were 3000000000 dates processed!\n"},
    };
    for (const auto& [count, line] : cases) {
        SCOPED_TRACE(count);
        std::ostringstream out;
        out << std::right << std::setfill('.');  // what a result line leaves behind
        write_summary_line(out, count);
        EXPECT_EQ(out.str(), line);
    }
}

TEST(WriteErrorLine, IsTheFixedMessage) {
    std::ostringstream out;
    write_error_line(out);
    EXPECT_EQ(out.str(), "ERROR! Incorrect date value processed.\n");
}

}  // namespace
