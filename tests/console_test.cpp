#include "console.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expected_dialogue.hpp"
#include "report.hpp"
#include "scratch_directory.hpp"

namespace {

using namespace texts;

// Returns: everything the reader still holds.
std::string rest_of(Reader& in) {
    std::string rest;
    for (int character = in.peek(); character != Reader::end; character = in.peek()) {
        rest += static_cast<char>(character);
        in.take();
    }
    return rest;
}

// A descriptor that takes `room` characters, each write whole or not at all, as a filling disk does.
struct FillingDisk {
    std::size_t room = 0;
    std::vector<std::string> handed_over;
};
FillingDisk disk;

bool hand_to_disk(int /*descriptor*/, std::string_view text, bool /*may_wait*/, std::string& reason) {
    std::size_t used = 0;
    for (const std::string& piece : disk.handed_over) {
        used += piece.size();
    }
    if (used + text.size() > disk.room) {
        reason = "No space left on device";
        return false;
    }
    disk.handed_over.emplace_back(text);
    return true;
}

TEST(Writer, HandsOverEachWriteWholeAndNothingAfterTheFirstFailure) {
    disk = {2 * monday_1753_file.size() + 10, {}};
    std::vector<std::string> reasons;
    Writer file(3, false, hand_to_disk, [&reasons](const std::string& reason) { reasons.push_back(reason); });
    for (int date = 0; date < 4; ++date) {
        ResultLine line = lay_out_result_line({1, 1, 1753}, 2);
        write_result_line(file, date == 0 ? ' ' : '.', line);
    }
    disk.room = 1000;  // space comes back: the run still writes nothing more
    write_summary_line(file, 4);
    EXPECT_EQ(disk.handed_over, (std::vector<std::string>{monday_1753_file, later_monday_1753_file}));
    EXPECT_EQ(reasons, std::vector<std::string>{"No space left on device"});
}

TEST(Reader, ReadsNothingMoreAfterTheFirstEndOfInput) {
    // A terminal gives an end of input at Ctrl-D and goes on taking keys after it; a growing file stands
    // in for it here. The end of input the dialogue has seen must stay the end.
    const ScratchDirectory scratch("program1-input");
    ASSERT_FALSE(scratch.path().empty());
    const auto typed = scratch.path() / "typed";
    write_file(typed, "7");
    std::FILE* const file = std::fopen(typed.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Reader in(fileno(file));
    std::string screen;
    Console console{std::move(in), Writer(screen)};
    EXPECT_EQ(read_whole_number(console, "? "), 7);
    std::ofstream(typed, std::ios::app) << "8\n";
    EXPECT_EQ(read_whole_number(console, "? "), std::nullopt);
    EXPECT_EQ(read_answer(console, "?? "), std::nullopt);
    EXPECT_EQ(screen, "? ? \n?? \n");
    std::fclose(file);
}

TEST(Reader, SkipsAByteOrderMarkOnlyAtTheVeryStart) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF"
         "7\n",
         "7\n"},
        {"\xEF\xBB\xBF", ""},
        {"7\xEF\xBB\xBF\n", "7\xEF\xBB\xBF\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
        {"\xEF\xBB"
         "7",
         "\xEF\xBB"
         "7"},
        {"\xEF", "\xEF"},
    };
    const ScratchDirectory scratch("program1-input");
    ASSERT_FALSE(scratch.path().empty());
    for (const auto& [input, read] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        Reader in_memory(input);
        EXPECT_EQ(rest_of(in_memory), read);
        write_file(scratch.path() / "input", input);
        std::FILE* const file = std::fopen((scratch.path() / "input").string().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        Reader from_file(fileno(file));
        EXPECT_EQ(rest_of(from_file), read);
        std::fclose(file);
    }
}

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
    std::string screen;
    Console console{Reader(c.input), Writer(screen)};
    EXPECT_EQ(read_whole_number(console, "? "), c.number);
    std::string prompts;
    for (int i = 0; i < c.prompts; ++i) {
        prompts += "? ";
    }
    EXPECT_EQ(screen, c.number ? prompts : prompts + "\n");
    EXPECT_EQ(rest_of(console.in), c.left);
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

}  // namespace
