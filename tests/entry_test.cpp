#include "entry.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "descriptor_buffers.hpp"
#include "expected_dialogue.hpp"

namespace {

using namespace texts;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

struct EntryCase {
    const char* name;
    DateTriple typed;
    std::string reentries;  // what the user types at the re-entry prompts
    std::string console;    // what the checks write
    DateTriple checked;     // the date after the checks
    EntryCheck outcome;
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

std::string entry_case_name(const testing::TestParamInfo<EntryCase>& param_info) {
    return param_info.param.name;
}

class CheckEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(CheckEntries, AsksOnceMoreForEachFieldOutOfRange) {
    const EntryCase& c = GetParam();
    std::istringstream in(c.reentries);
    std::ostringstream out;
    DateTriple date = c.typed;
    EXPECT_EQ(check_entries(in, out, date), c.outcome);
    EXPECT_EQ(out.str(), c.console);
    EXPECT_EQ(date.month, c.checked.month);
    EXPECT_EQ(date.day, c.checked.day);
    EXPECT_EQ(date.year, c.checked.year);
}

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

struct NumberCase {
    const char* name;
    std::string input;
    std::optional<std::int32_t> number;  // nothing: the input ended first
    int prompts;                         // how often the prompt was written
    std::string left;                    // what the next read meets
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

class ReadWholeNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadWholeNumber, TakesASignAndDigitsAndDropsALineWithoutANumber) {
    const NumberCase& c = GetParam();
    std::istringstream in(c.input);
    std::ostringstream out;
    EXPECT_EQ(read_whole_number(in, out, "? "), c.number);
    std::string prompts;
    for (int i = 0; i < c.prompts; ++i) {
        prompts += "? ";
    }
    EXPECT_EQ(out.str(), c.number ? prompts : prompts + "\n");
    in.clear();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadWholeNumber,
    testing::Values(
        NumberCase{"Plain", "42\n", 42, 1, "\n"},
        NumberCase{"EveryBlankAndLineEndSkipped", " \t\v\f\r\n 7 x", 7, 1, " x"},
        NumberCase{"PlusSign", "+5\n", 5, 1, "\n"}, NumberCase{"MinusZero", "-0\n", 0, 1, "\n"},
        NumberCase{"LeadingZeros", "000000000000000000007\n", 7, 1, "\n"},
        NumberCase{"Highest", "2147483647\n", INT32_MAX, 1, "\n"},
        NumberCase{"Lowest", "-2147483648\n", INT32_MIN, 1, "\n"},
        NumberCase{"OneAboveTheHighest", "2147483648 1\n5\n", 5, 2, "\n"},
        NumberCase{"OneBelowTheLowest", "-2147483649\n5\n", 5, 2, "\n"},
        NumberCase{"ManyDigits", "99999999999999999999999999\n5\n", 5, 2, "\n"},
        NumberCase{"LoneSign", "-\n5\n", 5, 2, "\n"}, NumberCase{"TwoSigns", "+-5\n6\n", 6, 2, "\n"},
        NumberCase{"BlankAfterTheSign", "- 5\n6\n", 6, 2, "\n"},
        NumberCase{"LettersBeforeTheNumber", "abc 5\n6\n", 6, 2, "\n"},
        NumberCase{"DigitsThenLetters", "12abc\n", 12, 1, "abc\n"},
        NumberCase{"NoHexadecimal", "0x10\n", 0, 1, "x10\n"}, NumberCase{"NoExponent", "1e5\n", 1, 1, "e5\n"},
        NumberCase{"NumberAtTheEnd", "5", 5, 1, ""}, NumberCase{"NothingAtAll", "", std::nullopt, 1, ""},
        NumberCase{"OnlyBlanks", " \n\t ", std::nullopt, 1, ""},
        NumberCase{"LoneSignAtTheEnd", "-", std::nullopt, 1, ""},
        NumberCase{"TooManyDigitsAtTheEnd", "99999999999", std::nullopt, 1, ""},
        NumberCase{"LettersAtTheEnd", "x", std::nullopt, 2, ""}),
    [](const testing::TestParamInfo<NumberCase>& param_info) { return std::string(param_info.param.name); });

TEST(ReadWholeNumber, ReadsNothingMoreOnceTheInputHasEnded) {
    std::istringstream in("5");
    std::ostringstream out;
    EXPECT_EQ(read_whole_number(in, out, "? "), 5);
    in.str("6\n");  // more input after the end must not be taken
    EXPECT_EQ(read_whole_number(in, out, "? "), std::nullopt);
    EXPECT_EQ(read_answer(in, out), std::nullopt);
    EXPECT_EQ(out.str(), "? ? \n\n");
}

// The console as its reader sees it: only what has been handed over.
std::string screen;

bool hand_to_screen(int /*descriptor*/, const char* text, std::size_t size, std::string& /*reason*/) {
    screen.append(text, size);
    return true;
}

// Typed answers that note what was on the screen each time the program waited for more of them.
class Keyboard : public std::streambuf {
public:
    explicit Keyboard(std::vector<std::string> answers) : answers_(std::move(answers)) {}
    std::vector<std::string> screen_at_each_wait;

protected:
    int_type underflow() override {
        screen_at_each_wait.push_back(screen);
        if (next_ == answers_.size()) {
            return traits_type::eof();
        }
        std::string& answer = answers_[next_++];
        setg(answer.data(), answer.data(), answer.data() + answer.size());
        return traits_type::to_int_type(answer[0]);
    }

private:
    std::vector<std::string> answers_;
    std::size_t next_ = 0;
};

TEST(ReadWholeNumber, ShowsEachPromptThroughTheTieBeforeWaitingForItsAnswer) {
    screen.clear();
    DescriptorOutputBuffer console(1, hand_to_screen, [](const std::string& /*reason*/) { FAIL(); });
    std::ostream out(&console);
    Keyboard keys({"7\n", "y\n"});
    std::istream in(&keys);
    in.tie(&out);
    EXPECT_EQ(read_whole_number(in, out, "Month? "), 7);
    out << "Again? ";
    EXPECT_EQ(read_answer(in, out), 'y');
    EXPECT_EQ(keys.screen_at_each_wait, (std::vector<std::string>{"Month? ", "Month? Again? "}));
}

}  // namespace
