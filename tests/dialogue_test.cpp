/*
 * Runs whole dialogues from typed input and checks the two texts they produce, the console's and
 * the results file's. The table's rows compare both with texts written out in full; most of the
 * later tests compare two runs of one input instead, everyday dates taken at once against one
 * answer at a time, so random inputs need no expected text. Each Transcript also gives the size of
 * both texts when the results were closed, which shows the order of sending. The writers' limit
 * varies from run to run because sending earlier must not change the bytes.
 */
#include "dialogue.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "transcript.hpp"

namespace {

using namespace texts;

// Returns: whether `input` gives the same console and results, closed at the same place, with everyday
// dates taken at once as one answer at a time, with writers that send at `limit` characters.
testing::AssertionResult same_both_ways(const std::string& input, std::size_t limit) {
    // Both runs get the same input and limit, so the way of taking dates is the only thing that
    // sets them apart.
    const Transcript at_once = run(input, limit, EverydayDates::at_once);
    const Transcript one_by_one = run(input, limit, EverydayDates::one_answer_at_a_time);
    // Generic because it is given strings for the texts and numbers for the sizes. PrintToString
    // writes control characters as escapes, so a stray carriage return or NUL shows in the
    // message.
    const auto differ = [](const char* what, const auto& taken_at_once, const auto& taken_one_by_one) {
        return testing::AssertionFailure()
               << what << " at once: " << testing::PrintToString(taken_at_once)
               << "\none answer at a time: " << testing::PrintToString(taken_one_by_one);
    };
    // The first difference found is returned and the texts come before the sizes, so a message
    // about a size means that both finished texts agreed.
    if (at_once.console != one_by_one.console) {
        return differ("console", at_once.console, one_by_one.console);
    }
    if (at_once.results != one_by_one.results) {
        return differ("results", at_once.results, one_by_one.results);
    }
    // Equal texts can still have been sent in another order: a difference here means that one way
    // had sent more of the console than the other when the results closed.
    if (at_once.console_size_at_close != one_by_one.console_size_at_close) {
        return differ("console at the results' close", at_once.console_size_at_close,
                      one_by_one.console_size_at_close);
    }
    if (at_once.results_size_at_close != one_by_one.results_size_at_close) {
        return differ("results at their close", at_once.results_size_at_close,
                      one_by_one.results_size_at_close);
    }
    return testing::AssertionSuccess();
}

// Adds nothing to the parameter; both TEST_P bodies below run once for each row of the table.
class Dialogue : public testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, WritesTheExactTranscript) {
    for (const EverydayDates everyday_dates : {EverydayDates::at_once, EverydayDates::one_answer_at_a_time}) {
        // Makes four runs for each row. The default limit, 1 << 20 characters, is far more than
        // these short dialogues write, so nothing is sent for lack of room; at 300 a longer
        // transcript passes the limit midway and the writer sends by itself.
        for (const std::size_t limit : {Writer::default_limit, std::size_t{300}}) {
            SCOPED_TRACE(std::string(everyday_dates == EverydayDates::at_once ? "everyday dates at once"
                                                                              : "one answer at a time") +
                         ", writers that send at " + std::to_string(limit) + " characters");
            const Transcript transcript = run(GetParam().input, limit, everyday_dates);
            // EXPECT rather than ASSERT, so that a wrong console still lets the results and the
            // remaining runs be checked.
            EXPECT_EQ(transcript.console, GetParam().console);
            EXPECT_EQ(transcript.results, GetParam().results);
        }
    }
}

TEST_P(Dialogue, GivesTheSameBytesTakingEverydayDatesAtOnceOrOneAnswerAtATime) {
    // Without the expected texts, so that it holds whatever the program's words are.
    for (const std::size_t limit : {Writer::default_limit, std::size_t{300}}) {
        SCOPED_TRACE("writers that send at " + std::to_string(limit) + " characters");
        // The AssertionResult brings its own message, so a failure prints both versions of what
        // differs.
        EXPECT_TRUE(same_both_ways(GetParam().input, limit));
    }
}

// A row holds a name, the input, the console text and the results text. Input that ends at a
// question adds a line end after the prompt and another after the closing lines; input that ends
// at the last letter adds only the second. In "1753 ends here" the year stops at the blank, e
// answers the continue question and ends the dates, and n serves as the last letter, so no line
// end is added. The count is not the number of result lines: a re-entered month 0 counts one and
// writes none, while a failed year counts nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Dialogue,
    testing::Values(
        DialogueCase{"OneDate", "1\n1\n1753\nn\nq\n",
                     opening + date_prompts + monday_1753_console + continue_question + closing(1),
                     monday_1753_file + summary(1)},
        DialogueCase{"AllOnOneLine", "1 1 1753 n q",
                     opening + date_prompts + monday_1753_console + continue_question + closing(1),
                     monday_1753_file + summary(1)},
        DialogueCase{"SecondLineInTheFileIsPaddedWithDots", "1\n1\n1753\ny\n12\n31\n9999\nY\nq\n",
                     opening + date_prompts + monday_1753_console + continue_question + date_prompts +
                         "______________12/31/9999...... falls on a Friday\n" + continue_question +
                         closing(2),
                     monday_1753_file + "..............12/31/9999...... falls on a Friday\n" + summary(2)},
        DialogueCase{"SaturdayThenSunday", "1\n6\n1753\ny\n1\n7\n1753\nn\nq\n",
                     opening + date_prompts + "_______________1/6/1753.... falls on a Saturday\n" +
                         continue_question + date_prompts +
                         "_______________1/7/1753...... falls on a Sunday\n" + continue_question + closing(2),
                     "               1/6/1753.... falls on a Saturday\n"
                     "...............1/7/1753...... falls on a Sunday\n" +
                         summary(2)},
        DialogueCase{"AnswerYesLeavesEsForTheMonthPrompt", "1\n1\n1753\nyes\n1\n1\n1753\nn\nq\n",
                     opening + date_prompts + monday_1753_console + continue_question + month_prompt +
                         date_prompts + monday_1753_console + continue_question + closing(2),
                     monday_1753_file + "..............." + monday_1753_file.substr(15) + summary(2)},
        DialogueCase{"LinesWithoutAUsableNumberAreAskedAgain",
                     "abc\n99999999999\n-\n 1x\n+1\n-2147483649\n1753 ends here\n",
                     opening + month_prompt + month_prompt + month_prompt + month_prompt + day_prompt +
                         day_prompt + year_prompt + year_prompt + monday_1753_console + continue_question +
                         closing(1),
                     monday_1753_file + summary(1)},
        DialogueCase{"InputEndsAtTheFirstMonth", "", opening + month_prompt + "\n" + closing(0) + "\n",
                     summary(0)},
        DialogueCase{"InputEndsAtTheDay", "1\n",
                     opening + month_prompt + day_prompt + "\n" + closing(0) + "\n", summary(0)},
        DialogueCase{"InputEndsAtTheYearOfASecondDate", "1\n1\n1753\ny\n1 1",
                     opening + date_prompts + monday_1753_console + continue_question + month_prompt +
                         day_prompt + year_prompt + "\n" + closing(1) + "\n",
                     monday_1753_file + summary(1)},
        DialogueCase{
            "InputEndsAtTheContinueQuestion", "1\n1\n1753\n",
            opening + date_prompts + monday_1753_console + continue_question + "\n" + closing(1) + "\n",
            monday_1753_file + summary(1)},
        DialogueCase{"InputEndsAfterBadLines", "x\ny",
                     opening + month_prompt + month_prompt + month_prompt + "\n" + closing(0) + "\n",
                     summary(0)},
        DialogueCase{"InputEndsAtTheLastLetter", "1\n1\n1753\nn\n\n  \n",
                     opening + date_prompts + monday_1753_console + continue_question + closing(1) + "\n",
                     monday_1753_file + summary(1)},
        DialogueCase{"ByteOrderMarkOnlyAtTheStartIsSkipped",
                     "\xEF\xBB\xBF"
                     "1\n1\n1753\ny\n\xEF\xBB\xBF"
                     "1\n1\n1\n1753\nn\nq\n",
                     opening + date_prompts + monday_1753_console + continue_question + month_prompt +
                         date_prompts + monday_1753_console + continue_question + closing(2),
                     monday_1753_file + later_monday_1753_file + summary(2)},
        // The entry checks and re-entries.
        DialogueCase{"ReenteredMonthIsComputedAndCounted", "13\n1\n1753\n5\nn\nq\n",
                     opening + date_prompts + month_reentry +
                         "_______________5/1/1753..... falls on a Tuesday\n" + continue_question + closing(1),
                     "               5/1/1753..... falls on a Tuesday\n" + summary(1)},
        DialogueCase{"ReenteredMonth13IsJanuaryOfTheNextYear", "0\n1\n1753\n13\nn\nq\n",
                     opening + date_prompts + month_reentry +
                         "______________13/1/1753..... falls on a Tuesday\n" + continue_question + closing(1),
                     "              13/1/1753..... falls on a Tuesday\n" + summary(1)},
        DialogueCase{"ReenteredMonth0IsCountedButNamesNoDay", "0\n1\n1753\n0\nn\nq\n",
                     opening + date_prompts + month_reentry + error_line + continue_question + closing(1),
                     summary(1)},
        DialogueCase{"FailedMonthAndDayAskInThatOrder", "13\n32\n1753\n2\n28\nn\nq\n",
                     opening + date_prompts + month_reentry + day_reentry +
                         "_______________2/28/1753... falls on a Wednesday\n" + continue_question +
                         closing(1),
                     "               2/28/1753... falls on a Wednesday\n" + summary(1)},
        DialogueCase{"FailedYearAsTheFirstDate", "1\n1\n1752\n1753\nn\nq\n",
                     opening + date_prompts + year_reentry + error_line + continue_question + closing(0),
                     summary(0)},
        DialogueCase{"FailedYearAfterAComputedDate", "1\n1\n1753\ny\n1\n1\n1752\n1753\nn\nq\n",
                     opening + date_prompts + monday_1753_console + continue_question + date_prompts +
                         year_reentry + error_line + continue_question + closing(1),
                     monday_1753_file + summary(1)},
        DialogueCase{"EveryFieldFails", "0\n0\n0\n1\n1\n1753\nn\nq\n",
                     opening + date_prompts + month_reentry + day_reentry + year_reentry + error_line +
                         continue_question + closing(0),
                     summary(0)},
        DialogueCase{"InputEndsAtTheYearReentry", "1\n1\n1753\ny\n1\n1\n1",
                     opening + date_prompts + monday_1753_console + continue_question + date_prompts +
                         year_reentry + "\n" + closing(1) + "\n",
                     monday_1753_file + summary(1)}),
    case_name);

TEST(RunDialogue, ClosesTheResultsBeforeTheClosingLinesWithEverythingBeforeThemSent) {
    const Transcript transcript = run("1\n1\n1753\nn\nq\n");
    // What the console gained after the close must be the end lines alone; earlier text still held
    // at that moment would stand in front of them here.
    EXPECT_EQ(transcript.console.substr(transcript.console_size_at_close), end_lines);
    // Equal sizes mean that nothing, the summary line included, reached the results after they
    // were closed.
    EXPECT_EQ(transcript.results_size_at_close, transcript.results.size());
}

TEST(RunDialogue, ReadsTheFirstDateStraightAfterTheOpeningLines) {
    // The n is no number, so the month prompt drops its line and is written again. Only the text
    // up to the first month prompt is compared; a question put before the first date would show up
    // in it.
    const Transcript transcript = run("n\n");
    EXPECT_EQ(transcript.console.substr(0, opening.size() + month_prompt.size()), opening + month_prompt);
}

// Returns: a random dialogue of a few dates, most typed in their everyday form and some not quite: a
// leading zero, a sign, a carriage return, blanks, a word, a field out of range, an answer other than y,
// a number too long, and the input cut anywhere.
std::string random_dialogue(std::mt19937& random) {
    // Draws from 0 to count - 1, both included. The count must be at least 1, since 0 - 1 wraps
    // round to the largest std::size_t.
    const auto pick = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto number = [&](int low, int high) {
        return std::to_string(std::uniform_int_distribution<int>(low, high)(random));
    };
    // The return type is spelled out because the branches return both std::string and a literal,
    // from which no single type can be deduced.
    const auto field = [&](int low, int high) -> std::string {
        switch (pick(40)) {  // one field in five not quite everyday
            case 0:
                return "0" + number(low, high);
            case 1:
                return "+" + number(low, high);
            case 2:
                return "-" + number(low, high);
            case 3:
                // One above the range: 13, 32 or 10000, the last also a digit longer than an
                // everyday year.
                return std::to_string(high + 1);
            case 4:
                // No number starts here, so the line is dropped, together with a next field that
                // only a blank separates from this one.
                return "x" + number(low, high);
            case 5:
                // The number is read up to the a, and abc is left for the next question to meet.
                return number(low, high) + "abc";
            case 6:
                // Too large for 32 bits, so its line is dropped as one without a number is.
                return "99999999999";
            case 7:
                // One below the range: 0 for a month or a day, 1752 for a year.
                return std::to_string(low - 1);
            default:
                return number(low, high);
        }
    };
    // Returns std::string so that callers can join the parts with +, which two character pointers
    // do not allow.
    const auto line_end = [&]() -> std::string {
        const char* const others[] = {"\r\n", " ", "\n\n", "\t\n", "\r"};
        return pick(5) == 0 ? others[pick(std::size(others))] : "\n";
    };
    const auto answer = [&]() -> std::string {
        // Only a small y goes on to another date: Y, n, q and - end the dates, and the next letter
        // is then the closing one. After yes, the month prompt meets es.
        const char* const others[] = {"Y", "yes", "n", " y", "\ty", "\ny", "q", "-"};
        return pick(5) == 0 ? others[pick(std::size(others))] : "y";
    };
    // One dialogue in four starts with an empty line, so that the first month is not the first
    // character of the input.
    std::string dialogue = pick(4) == 0 ? "\n" : "";
    const std::size_t dates = 1 + pick(8);
    for (std::size_t date = 0; date < dates; ++date) {
        dialogue += field(1, 12) + line_end() + field(1, 31) + line_end() + field(1753, 9999) + line_end();
        // Dates are added even after an answer that ends the dialogue, so an input can hold more
        // than is read of it.
        dialogue += answer() + line_end();
    }
    dialogue += "q\n";
    // One in three is cut. The cut falls from 0 to the full size, so it can leave nothing, or
    // everything.
    return pick(3) == 0 ? dialogue.substr(0, pick(dialogue.size() + 1)) : dialogue;
}

TEST(RunDialogue, TakesEveryDateAtOnceWithTheSameBytesAsOneAnswerAtATime) {
    // The fixed seed repeats the same inputs on each run of one build. The standard leaves the
    // algorithm of uniform_int_distribution open, so another library may draw others; the input
    // printed by the trace is what reproduces a failure.
    std::mt19937 random(1753);
    for (int dialogue = 0; dialogue < 10000; ++dialogue) {
        const std::string input = random_dialogue(random);
        SCOPED_TRACE(testing::PrintToString(input));
        for (const std::size_t limit : {Writer::default_limit, std::size_t{300}}) {
            // 10,000 inputs at two limits, each run both ways, make 40,000 runs; ASSERT ends the
            // test at the first difference.
            ASSERT_TRUE(same_both_ways(input, limit));
        }
    }
}

// Returns: a random dialogue made to sit on the borders of a date typed in its everyday form: every kind
// of character after each number (a slash, a hyphen, a dot, a comma, a letter, a blank, a tab, a carriage
// return, NUL, 0xA0), every mix of line ends, leading zeros, signs, numbers one digit too long (a five-digit
// year), fields just out of range, answers that are words or start with a carriage return, and the input
// cut anywhere, where the reader's block then ends.
std::string border_dialogue(std::mt19937& random) {
    const auto pick = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto number = [&](int low, int high) {
        std::string digits = std::to_string(std::uniform_int_distribution<int>(low, high)(random));
        // Five of the twelve draws alter the number, so seven in twelve stay plain.
        switch (pick(12)) {
            case 0:
                return "0" + digits;
            case 1:
                return "00" + digits;
            case 2:
                return "+" + digits;
            case 3:
                return "-" + digits;
            case 4:
                // Turns 1753 into 17530, a digit too long. A month of 1 becomes 10, which is still
                // in range, so not each of these is refused.
                return digits + "0";
            default:
                return digits;
        }
    };
    // Held as std::string because a NUL would end a plain literal and leave it empty. A hyphen
    // becomes the sign of the number behind it: in 1-31 the month is 1 and the day is read as -31.
    const std::string after_number[] = {
        "\r\n", "\n\r", "\r", "\n\n", "/", "-", ".", ",", "a", " ", "\t", std::string(1, '\0'), "\xA0"};
    const auto end_of_number = [&]() -> std::string {
        return pick(3) == 0 ? after_number[pick(std::size(after_number))] : "\n";
    };
    // In y/ the slash is left for the next month prompt, as es is after yes; the blanks and
    // carriage returns stand before the y, where the answer has to be found behind them.
    const char* const answers[] = {"n", "yes", "\ry", "\r\ny", " y", "\ty", "Y", "y/", "q"};
    std::string dialogue = pick(4) == 0 ? "\n" : "";
    const std::size_t dates = 1 + pick(8);
    for (std::size_t date = 0; date < dates; ++date) {
        // The ranges reach just outside the valid ones: month 13, days 0 and 32, year 1752.
        dialogue += number(1, 13) + end_of_number() + number(0, 32) + end_of_number() + number(1752, 9999) +
                    end_of_number();
        dialogue += (pick(4) == 0 ? answers[pick(std::size(answers))] : "y") + end_of_number();
    }
    dialogue += "q\n";
    // Half of the dialogues are cut, anywhere from before the first character to after the last.
    return pick(2) == 0 ? dialogue.substr(0, pick(dialogue.size() + 1)) : dialogue;
}

TEST(RunDialogue, TakesDatesOnTheBordersOfTheEverydayFormAsOneAnswerAtATimeDoes) {
    std::mt19937 random(1776);
    for (int dialogue = 0; dialogue < 10000; ++dialogue) {
        const std::string input = border_dialogue(random);
        SCOPED_TRACE(testing::PrintToString(input));
        ASSERT_TRUE(same_both_ways(input, Writer::default_limit));
    }
}

TEST(RunDialogue, TakesEachDateAtEveryPlaceOfTheInputsEndAsOneAnswerAtATimeDoes) {
    // The last date, cut at every character, with each kind of line end after each of its numbers.
    for (const std::string line_end : {"\n", "\r\n", "\n\r", "\r"}) {
        // A complete everyday date with plain line ends comes first, so the varied line ends start
        // in the middle of a dialogue.
        std::string input = "1\n1\n1753\ny\n";
        for (const char* const field : {"12", "31", "2000", "y", "7", "4", "1776", "n", "q"}) {
            input.append(field).append(line_end);
        }
        // Includes the empty input and the whole one. With a line end of one character the input
        // has 37 characters and gives 38 cuts; with two it has 46 and gives 47.
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(input.substr(0, cut)));
            ASSERT_TRUE(same_both_ways(input.substr(0, cut), Writer::default_limit));
        }
    }
}

TEST(RunDialogue, GivesTheSameBytesWithTheWritersAtEveryDistanceFromTheirLimit) {
    // Every kind of line: everyday dates of the shortest and the longest line (a Wednesday with two-digit
    // month and day), a date read the general way, a field asked again, an error line, then the summary;
    // with the writers' limit stepped one character at a time, each of them comes at every distance from it.
    const std::string dates =
        "1\n1\n1753\ny\n12\n31\n2000\ny\n012\n31\n2000\ny\n13\n12\n1\n1\ny\n"
        "1\n1\n1752\n1752\ny\n10\n10\n2010\ny\n";
    std::string input;
    for (int round = 0; round < 12; ++round) {
        input += dates;
    }
    input += "2\n2\n2002\nn\nq\n";
    // The reference is a run too, not a written-out text: this test shows that the limit and the
    // way of taking dates change nothing, not that the words are right.
    const Transcript expected = run(input, Writer::default_limit, EverydayDates::one_answer_at_a_time);
    // Takes 513 limits, from 60 to 572, each with both ways of taking dates: 1,026 runs against
    // the one reference.
    for (std::size_t limit = 60; limit <= 60 + 2 * 256; ++limit) {
        SCOPED_TRACE("a limit of " + std::to_string(limit) + " characters");
        for (const EverydayDates everyday_dates :
             {EverydayDates::at_once, EverydayDates::one_answer_at_a_time}) {
            const Transcript transcript = run(input, limit, everyday_dates);
            // Only the finished texts are compared, since how much has been sent at a given moment
            // may depend on the limit.
            ASSERT_EQ(transcript.console, expected.console);
            ASSERT_EQ(transcript.results, expected.results);
        }
    }
}

}  // namespace
