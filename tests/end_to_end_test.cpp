// Runs the built program in a fresh working directory with piped input and compares what it writes,
// byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include "expected_dialogue.hpp"
#include "program_test.hpp"

namespace {

namespace fs = std::filesystem;
using namespace texts;

// Returns: `text` in UTF-16 with its byte-order mark, big- or little-endian.
std::string utf16(std::u16string_view text, bool big_endian) {
    // UTF-8 input needs no mark in these tests, but a UTF-16 case starts with one, FE FF or FF FE,
    // which tells the two byte orders apart.
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // The braces build a string of exactly two characters, so a zero half is kept as a byte
        // and does not end the text. The digit 7 (0x0037) becomes 00 37 big-endian and 37 00
        // little-endian.
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The program on piped input, with a fresh working directory, compared byte for byte.
class EndToEnd : public ProgramTest {};

class Program : public EndToEnd, public testing::WithParamInterface<DialogueCase> {};

TEST_P(Program, WritesTheExactConsoleAndResultsFile) {
    const Outcome run_result = run_program(GetParam().input);
    EXPECT_EQ(run_result.console, as_text(GetParam().console));
    // A run that takes no date still leaves a results file, so this holds for NoInputAtAll too,
    // with summary(0) as the whole file.
    EXPECT_EQ(results(), as_text(GetParam().results));
    EXPECT_EQ(run_result.warnings, "");
    EXPECT_EQ(run_result.ending, exited(0));
}

// The month and its fill take 16 characters: 15 of fill before 2, 14 before 12. The dots after the
// year are 12 less the weekday's letters: 6 for Monday, 4 for Thursday. Of "yes" only the y
// answers the question, so "es" and "x" are each refused as a month and the prompt comes three
// times before the 7. In FailedFieldsAskedOnceMore the year 1752 leads to error_line and no result
// even though 1753 is typed next, so only the second date counts and closing(1) is expected.
INSTANTIATE_TEST_SUITE_P(
    Table, Program,
    testing::Values(
        DialogueCase{"SeveralDatesUntilCapitalY", "1\n1\n1753\ny\n2\n29\n2024\ny\n10\n5\n1753\nY\nq\n",
                     opening + date_prompts + monday_1753_console + continue_question + date_prompts +
                         "_______________2/29/2024.... falls on a Thursday\n" + continue_question +
                         date_prompts + "______________10/5/1753...... falls on a Friday\n" +
                         continue_question + closing(3),
                     "               1/1/1753...... falls on a Monday\n"
                     "...............2/29/2024.... falls on a Thursday\n"
                     "..............10/5/1753...... falls on a Friday\n" +
                         summary(3)},
        DialogueCase{"YesAndBadInput", "12\n25\n2026\nyes\nx\n7\n4\n1776\nn\nq\n",
                     opening + date_prompts + "______________12/25/2026...... falls on a Friday\n" +
                         continue_question + month_prompt + month_prompt + date_prompts +
                         "_______________7/4/1776.... falls on a Thursday\n" + continue_question + closing(2),
                     "              12/25/2026...... falls on a Friday\n"
                     "...............7/4/1776.... falls on a Thursday\n" +
                         summary(2)},
        DialogueCase{"FailedFieldsAskedOnceMore", "13\n1\n1752\n5\n1753\ny\n0\n32\n2000\n2\n29\nn\nq\n",
                     opening + date_prompts + month_reentry + year_reentry + error_line + continue_question +
                         date_prompts + month_reentry + day_reentry +
                         "_______________2/29/2000..... falls on a Tuesday\n" + continue_question +
                         closing(1),
                     "               2/29/2000..... falls on a Tuesday\n" + summary(1)},
        DialogueCase{"CarriageReturnsEndLines", "abc\r7\r4\r1776\rn\rq\r",
                     opening + month_prompt + date_prompts +
                         "_______________7/4/1776.... falls on a Thursday\n" + continue_question + closing(1),
                     "               7/4/1776.... falls on a Thursday\n" + summary(1)},
        DialogueCase{"InputEndsAtAMonth", "1 1 1753 y",
                     opening + date_prompts + monday_1753_console + continue_question + month_prompt + "\n" +
                         closing(1) + "\n",
                     monday_1753_file + summary(1)},
        DialogueCase{
            "InputEndsAtTheContinueQuestion", "1 1 1753",
            opening + date_prompts + monday_1753_console + continue_question + "\n" + closing(1) + "\n",
            monday_1753_file + summary(1)},
        DialogueCase{"InputEndsAtTheLastLetter", "1 1 1753 n\n\n",
                     opening + date_prompts + monday_1753_console + continue_question + closing(1) + "\n",
                     monday_1753_file + summary(1)},
        DialogueCase{"ByteOrderMarkAtTheStart",
                     "\xEF\xBB\xBF"
                     "7\n4\n1776\nn\nq\n",
                     opening + date_prompts + "_______________7/4/1776.... falls on a Thursday\n" +
                         continue_question + closing(1),
                     "               7/4/1776.... falls on a Thursday\n" + summary(1)},
        DialogueCase{"NoInputAtAll", "", opening + month_prompt + "\n" + closing(0) + "\n", summary(0)},
        // As Windows PowerShell 5's > and Notepad's "Unicode" save a file: UTF-16 with CR LF line ends.
        DialogueCase{"Utf16LittleEndian", utf16(u"7\r\n4\r\n1776\r\nn\r\nq\r\n", false),
                     opening + date_prompts + "_______________7/4/1776.... falls on a Thursday\n" +
                         continue_question + closing(1),
                     "               7/4/1776.... falls on a Thursday\n" + summary(1)},
        DialogueCase{"Utf16BigEndian", utf16(u"7\n4\n1776\nn\nq\n", true),
                     opening + date_prompts + "_______________7/4/1776.... falls on a Thursday\n" +
                         continue_question + closing(1),
                     "               7/4/1776.... falls on a Thursday\n" + summary(1)},
        // U+011A holds the byte 0x1A, which a text mode would take for the end of the input.
        DialogueCase{"Utf16WithACharacterHoldingTheEndOfFileByte", utf16(u"\u011A\n7 4 1776 n q", false),
                     opening + month_prompt + date_prompts +
                         "_______________7/4/1776.... falls on a Thursday\n" + continue_question + closing(1),
                     "               7/4/1776.... falls on a Thursday\n" + summary(1)}),
    case_name);

// Returns: `count` random dates, most typed in their everyday form and one in ten not quite (a leading
// zero, a sign, a carriage return, blanks, a field out of range), each answered y but the last.
std::string random_dates(int count) {
    // The fixed seed repeats the same dates from run to run. The distributions may draw
    // differently in another standard library, which does no harm as long as the callers compare
    // two runs on the same input and not with a stored text.
    std::mt19937 random(1776);
    // Captures the generator by reference, so that each call moves it on; a copy would draw from
    // the same state again and again.
    const auto number = [&random](int low, int high) {
        return std::to_string(std::uniform_int_distribution<int>(low, high)(random));
    };
    const std::string odd_ones[] = {"07", "+7", "\r\n", "  ", "13", "0", "1752"};
    std::string dates;
    for (int i = 0; i < count; ++i) {
        // The compiler may make these three calls in any order, so a draw can land in another
        // field elsewhere, but each field keeps its own range. The day goes up to 31 whatever the
        // month is, so dates such as 2/31 come up.
        dates += number(1, 12) + "\n" + number(1, 31) + "\n" + number(1753, 9999) + "\n";
        // One of the ten values 0 to 9 lets an odd line in, between the year and the letter that
        // follows it.
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
            dates +=
                odd_ones[std::uniform_int_distribution<std::size_t>(0, std::size(odd_ones) - 1)(random)] +
                "\n";
        }
        // The y keeps the dialogue going for another date; the last date gets n and then q, so
        // that the input closes the dialogue itself. A count of 0 gives an empty string without
        // either letter.
        dates += i + 1 < count ? "y\n" : "n\nq\n";
    }
    return dates;
}

// Returns: dates laid out so that the reader's blocks (32 KiB at first, then 64 KiB, from a file) end at
// each character of a longest everyday date in turn, before it and after it. Blank lines fill the blocks
// (they are skipped quickly, with no output), then comes a date that is read the general way.
std::string dates_across_the_blocks_ends() {
    const std::string longest = "12\n31\n2000\ny\n";
    const std::string after_blank_lines = "1\n1\n1753\ny\n";
    std::string input;
    // Has to follow the sizes of the reader's blocks: with others, the dates would no longer lie
    // across the ends.
    std::size_t block_end = 32768;
    // `longest` has 13 characters, so `place` runs from 0 to 14, one block end for each. At 0 the
    // date starts right at the block's end, at 13 its last line end is the block's last character,
    // and at 14 one character of the block follows it.
    for (std::size_t place = 0; place <= longest.size() + 1; ++place, block_end += 65536) {
        // The first gap is 32768. Each later one is 65536 - 1 - 13 = 65522, because the date
        // before took 13 characters past its start and `place` grew by one. Both are far above the
        // 11 characters of `after_blank_lines`, so the unsigned subtractions cannot wrap round.
        const std::size_t gap = block_end - place - input.size();  // up to where `longest` starts
        input.append(gap - after_blank_lines.size(), '\n').append(after_blank_lines).append(longest);
    }
    // The loop's dates are all answered y, so one more date with n and q is needed to close the
    // dialogue.
    return input + "1\n1\n1753\nn\nq\n";
}

// Holds no expected output: the two runs of a case are compared with each other, which is what
// allows random and very long inputs.
struct BothWaysCase {
    const char* name;
    // A std::string keeps its length, which the UTF-16 input needs because every second byte of
    // its digits is zero.
    std::string input;
};

class BothWays : public EndToEnd, public testing::WithParamInterface<BothWaysCase> {
protected:
    // The first run of each case counts on the variable being off, so it is turned off again after
    // the case that set it.
    void TearDown() override { set_environment(one_answer_at_a_time, false); }

    // Has to be the name the program looks up. Under another name both runs would go the same way
    // and agree without comparing anything.
    static constexpr const char* one_answer_at_a_time = "PROGRAM1_TEST_ONE_ANSWER_AT_A_TIME";
};

TEST_P(BothWays, EverydayDatesAtOnceGiveTheSameBytesAsOneAnswerAtATime) {
    const Outcome at_once = run_program(GetParam().input);
    // Read before the file is removed, since the second run's results take its place.
    const std::string kept_at_once = results();
    // Runs append to the file, so without this the second run's lines would follow the first's and
    // the comparison would fail.
    fs::remove(results_path());
    set_environment(one_answer_at_a_time, true);
    const Outcome one_by_one = run_program(GetParam().input);
    EXPECT_EQ(at_once.console, one_by_one.console);
    EXPECT_EQ(kept_at_once, results());
    EXPECT_EQ(at_once.warnings, one_by_one.warnings);
    EXPECT_EQ(at_once.ending, one_by_one.ending);
    // Two runs that failed in the same way would also agree, so the ending itself is checked as
    // well.
    EXPECT_EQ(at_once.ending, exited(0));
}

// A date with its letter takes at least 11 bytes. Ten thousand of them make at least 110000, past
// the first two block ends at 32768 and 98304. Three hundred make at least 3300, so the cut at
// 2000 falls within the list and leaves the closing n and q out.
INSTANTIATE_TEST_SUITE_P(
    Table, BothWays,
    testing::Values(
        BothWaysCase{"TenThousandDatesAcrossTheReadersBlocks", random_dates(10000)},
        BothWaysCase{"TheInputEndingInADate", random_dates(300).substr(0, 2000)},
        BothWaysCase{"ADateAcrossABlocksEndAtEachOfItsCharacters", dates_across_the_blocks_ends()},
        BothWaysCase{"Utf16Dates", utf16(std::u16string(u"1\n1\n1753\ny\n12\n31\n9999\nn\nq\n"), false)},
        BothWaysCase{"AByteOrderMarkBeforeTheDates", "\xEF\xBB\xBF" + random_dates(50)}),
    [](const testing::TestParamInfo<BothWaysCase>& param_info) {
        // GoogleTest wants these names unique within the table and made of letters, digits and
        // underscores only.
        return std::string(param_info.param.name);
    });

TEST_F(EndToEnd, TwoRunsAppendToTheSameFileEachStartingWithBlanks) {
    // Each run must end by itself: one that the deadline ends would leave its lines out.
    EXPECT_EQ(run_program("1\n1\n1753\ny\n12\n31\n1753\nn\nq\n").ending, exited(0));
    // No date is entered here, yet the run appends its count line, with 0 and the plural wording.
    EXPECT_EQ(run_program("n\nq\n").ending, exited(0));
    // The fill before a date depends on its place in the run, not in the file: this one gets
    // blanks again although the file already has lines.
    EXPECT_EQ(run_program("3\n1\n1753\nn\nq\n").ending, exited(0));
    EXPECT_EQ(results(), as_text("               1/1/1753...... falls on a Monday\n"
                                 "..............12/31/1753...... falls on a Monday\n"
                                 "\tThere were 2 dates processed!\n"
                                 "\tThere were 0 dates processed!\n"
                                 "               3/1/1753.... falls on a Thursday\n"
                                 "\tThere was 1 date processed!\n"));
}

TEST_F(EndToEnd, KeepsWhatEarlierRunsLeftInTheFile) {
    // The text ends with a line end, so the new run's lines must follow it directly, with no empty
    // line between.
    write_file(results_path(), "kept from before\n");
    run_program("1\n1\n1753\nn\nq\n");
    EXPECT_EQ(results(), "kept from before\n" + as_text(monday_1753_file + summary(1)));
}

TEST_F(EndToEnd, ALastLineLeftUnfinishedIsSetApartFromThisRunsLines) {
    // What counts is the last byte of the file, not whether it holds a line end somewhere: the
    // second tail has one, followed by three zero bytes. Its length, 5 + 3 = 8, is given because
    // the text would otherwise stop at the first zero.
    const std::string unfinished_tails[] = {"...........      ", std::string("kept\n\0\0\0", 8), "x"};
    // The leading line end is the one the run has to add itself before its first result.
    const std::string one_date_after_a_torn_line = as_text("\n" + monday_1753_file + summary(1));
    for (const std::string& tail : unfinished_tails) {
        // Names the tail in a failure message, with its zero bytes written as escapes.
        SCOPED_TRACE(testing::PrintToString(tail));
        // The tail has to replace the whole file, since the expected text holds nothing from the
        // round before.
        write_file(results_path(), tail);
        run_program("1\n1\n1753\nn\nq\n");
        EXPECT_EQ(results(), tail + one_date_after_a_torn_line);
    }
}

// What the console shows for the input 1, 1, 1753, n, q; tests that differ only in the results
// file or the arguments share it.
const std::string one_date_console =
    opening + date_prompts + monday_1753_console + continue_question + closing(1);

TEST_F(EndToEnd, ADirectoryInPlaceOfTheFileIsToldOnStandardErrorOnly) {
    // A directory cannot be opened for appending, so the failure comes about without changing any
    // permissions.
    fs::create_directory(results_path());
    const Outcome run_result = run_program("1\n1\n1753\nn\nq\n");
    EXPECT_EQ(run_result.console, as_text(one_date_console));
    // One line; the system's reason differs between platforms ("Is a directory", "Permission denied").
    const std::string& warned = run_result.warnings;
    // The start and the end are checked apart because the system's own reason stands between them.
    EXPECT_TRUE(warned.starts_with("program1: warning: cannot open morvinta.txt for appending: ")) << warned;
    EXPECT_TRUE(warned.ends_with("; results are shown on the console only" + as_text("\n"))) << warned;
    // Counts line feeds, so a line ending in CR LF still counts as one.
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
    // A results file that cannot be opened costs a warning only; the dialogue runs to its end and
    // reports success.
    EXPECT_EQ(run_result.ending, exited(0));
}

struct ArgumentCase {
    const char* name;
    // Given as one string, in which a blank parts the arguments: "x y" stands for two.
    const char* arguments;
    // 0 where help or the version is shown, 2 where an argument is refused.
    int exit_status;
    // Left empty for the refused arguments, which sets no condition on standard output.
    std::string output_start;  // what standard output starts with
    std::string warnings;      // all of standard error
};

const std::string usage_start = "Usage: program1 [OPTION]...\n";
// PROGRAM1_VERSION has to be a string literal, since it is joined to its neighbours by standing
// next to them.
const std::string version_start = "program1 " PROGRAM1_VERSION "\nCopyright (C) 2026 The program1 authors\n";

// Returns: what getopt's users see on standard error for a refused argument.
std::string refusal(const std::string& complaint) {
    return "program1: " + complaint + "\nTry 'program1 --help' for more information.\n";
}

class Arguments : public EndToEnd, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(Arguments, AreReadAsGetoptReadsThemAndTouchNoFile) {
    const ArgumentCase& c = GetParam();
    // The input is a whole date with its closing letters, so a program that started the dialogue
    // in spite of its arguments would leave a results file for the last check to find.
    const Outcome run_result = run_program("1\n1\n1753\nn\nq\n", c.arguments);
    EXPECT_EQ(run_result.ending, exited(c.exit_status));
    EXPECT_TRUE(run_result.console.starts_with(as_text(c.output_start))) << run_result.console;
    EXPECT_EQ(run_result.warnings, as_text(c.warnings));
    EXPECT_FALSE(fs::exists(results_path()));
}

// The first option that settles the matter wins: "--help --version" shows the help, while
// "--versoin --help" is refused. An option is still found after a plain argument, as in "x
// --help", but behind "--" everything is a plain argument, so "-- --help" is refused. Shortened
// names are accepted, down to "--h".
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    testing::Values(ArgumentCase{"Help", "--help", 0, usage_start, ""},
                    ArgumentCase{"Version", "--version", 0, version_start, ""},
                    ArgumentCase{"HelpFirst", "--help --version", 0, usage_start, ""},
                    ArgumentCase{"VersionFirst", "--version --help", 0, version_start, ""},
                    ArgumentCase{"HelpBeforeAnArgument", "--help x", 0, usage_start, ""},
                    ArgumentCase{"HelpAfterAnArgument", "x --help", 0, usage_start, ""},
                    ArgumentCase{"VersionShortened", "--vers", 0, version_start, ""},
                    ArgumentCase{"Misspelt", "--hlep", 2, "", refusal("unrecognized option '--hlep'")},
                    ArgumentCase{"InCapitals", "--HELP", 2, "", refusal("unrecognized option '--HELP'")},
                    ArgumentCase{"MisspeltBeforeHelp", "--versoin --help", 2, "",
                                 refusal("unrecognized option '--versoin'")},
                    ArgumentCase{"ShortOption", "-h", 2, "", refusal("invalid option -- 'h'")},
                    ArgumentCase{"HelpWithAValue", "--help=all", 2, "",
                                 refusal("option '--help' doesn't allow an argument")},
                    ArgumentCase{"AnArgument", "x", 2, "", refusal("unexpected argument 'x'")},
                    ArgumentCase{"TwoArgumentsNameTheFirst", "x y", 2, "",
                                 refusal("unexpected argument 'x'")},
                    ArgumentCase{"HelpShortenedToOneLetter", "--h", 0, usage_start, ""},
                    ArgumentCase{"HelpShortened", "--hel", 0, usage_start, ""},
                    ArgumentCase{"NoNameBeforeAValue", "--=x", 2, "", refusal("unrecognized option '--=x'")},
                    ArgumentCase{"ADash", "-", 2, "", refusal("unexpected argument '-'")},
                    ArgumentCase{"HelpAfterTheEndOfOptions", "-- --help", 2, "",
                                 refusal("unexpected argument '--help'")}),
    [](const testing::TestParamInfo<ArgumentCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(EndToEnd, TheHelpNamesTheManualPage) {
    const Outcome run_result = run_program("", "--help");
    // Only the end is compared, so the help's other lines may change freely as long as the manual
    // stays last.
    EXPECT_TRUE(run_result.console.ends_with(as_text("\nThe manual: " + std::string(the_manual) + "\n")))
        << run_result.console;
}

TEST_F(EndToEnd, TheEndOfOptionsAloneRunsTheDialogue) {
    // With nothing after it, "--" leaves no argument to refuse, so the run must match one without
    // arguments, results file included.
    const Outcome run_result = run_program("1\n1\n1753\nn\nq\n", "--");
    EXPECT_EQ(run_result.console, as_text(one_date_console));
    EXPECT_EQ(results(), as_text(monday_1753_file + summary(1)));
    EXPECT_EQ(run_result.ending, exited(0));
}

}  // namespace
