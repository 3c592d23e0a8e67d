/*
 * Checks how a typed date is tested field by field and which fields are asked for again, without
 * starting the program. Each case gives check_entries a date and the text of the answers still to
 * come, through a Console that reads from one string and writes to another. The returned outcome,
 * the prompts written and the date left behind are then compared with the table, so a change in
 * any one of them shows.
 */
#include "entry.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "expected_dialogue.hpp"

namespace {

using namespace texts;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

// The typed date goes in as if the first prompts had been answered already, so `reentries` is
// empty where no field fails.
struct EntryCase {
    const char* name;
    DateTriple typed;
    std::string reentries;  // what the user types at the re-entry prompts
    std::string console;    // what the checks write
    DateTriple checked;     // the date after the checks
    EntryCheck outcome;
    // GoogleTest finds this by the argument's type and shows the name in its messages in place of
    // the struct's bytes.
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

std::string entry_case_name(const testing::TestParamInfo<EntryCase>& param_info) {
    return param_info.param.name;
}

class CheckEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(CheckEntries, AsksOnceMoreForEachFieldOutOfRange) {
    const EntryCase& c = GetParam();
    std::string screen;
    Console console{Reader(c.reentries), Writer(screen)};
    // A copy, because check_entries writes re-entered fields into the date and the case is const.
    DateTriple date = c.typed;
    EXPECT_EQ(check_entries(console, date), c.outcome);
    // The output is gathered until it is sent, so `screen` may be compared only after this.
    console.out.send();
    EXPECT_EQ(screen, c.console);
    EXPECT_EQ(date.month, c.checked.month);
    EXPECT_EQ(date.day, c.checked.day);
    EXPECT_EQ(date.year, c.checked.year);
}

// A re-entered month or day is taken unchecked: 0 and -4 replace 13 and 32, and the outcome is
// still compute_date. A year below 1753 gives skip_date even when 1753 is typed next. The day is
// held to 1 to 31 without regard to the month, so 2/31/2023 passes. When the input ends at a
// prompt, the field keeps its old value, here 32.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckEntries,
    testing::Values(
        EntryCase{"LowestOfEveryRange", {1, 1, 1753}, "", "", {1, 1, 1753}, EntryCheck::compute_date},
        EntryCase{"HighestMonthAndDay",
                  {12, 31, 2147483647},
                  "",
                  "",
                  {12, 31, 2147483647},
                  EntryCheck::compute_date},
        EntryCase{"Day31PassesInFebruary", {2, 31, 2023}, "", "", {2, 31, 2023}, EntryCheck::compute_date},
        EntryCase{"Month0", {0, 1, 1753}, "5\n", month_reentry, {5, 1, 1753}, EntryCheck::compute_date},
        EntryCase{"Month13", {13, 1, 1753}, "5\n", month_reentry, {5, 1, 1753}, EntryCheck::compute_date},
        EntryCase{
            "NegativeMonth", {-1, 1, 1753}, "5\n", month_reentry, {5, 1, 1753}, EntryCheck::compute_date},
        EntryCase{"Day0", {1, 0, 1753}, "7\n", day_reentry, {1, 7, 1753}, EntryCheck::compute_date},
        EntryCase{"Day32", {1, 32, 1753}, "7\n", day_reentry, {1, 7, 1753}, EntryCheck::compute_date},
        EntryCase{
            "LowestDay", {1, int_min, 1753}, "7\n", day_reentry, {1, 7, 1753}, EntryCheck::compute_date},
        EntryCase{"Year1752", {1, 1, 1752}, "1753\n", year_reentry, {1, 1, 1753}, EntryCheck::skip_date},
        EntryCase{"NegativeYear", {1, 1, -1753}, "1753\n", year_reentry, {1, 1, 1753}, EntryCheck::skip_date},
        EntryCase{"ReentryTakenAsTyped",
                  {13, 32, 1753},
                  "0\n-4\n",
                  month_reentry + day_reentry,
                  {0, -4, 1753},
                  EntryCheck::compute_date},
        EntryCase{"EveryFieldFails",
                  {13, 32, 1752},
                  "1 1 1753",
                  month_reentry + day_reentry + year_reentry,
                  {1, 1, 1753},
                  EntryCheck::skip_date},
        EntryCase{"BadLineAtAReentryPromptIsAskedAgain",
                  {13, 1, 1753},
                  "may\n5\n",
                  month_reentry + "Please enter a number from 1 to 12 to signify the month: ",
                  {5, 1, 1753},
                  EntryCheck::compute_date},
        EntryCase{"InputEndsAtAReentryPrompt",
                  {1, 32, 1753},
                  "",
                  day_reentry + "\n",
                  {1, 32, 1753},
                  EntryCheck::input_ended}),
    entry_case_name);

}  // namespace
