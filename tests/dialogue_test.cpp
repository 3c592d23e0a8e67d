#include "dialogue.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "transcript.hpp"

namespace {

using namespace texts;

class Dialogue : public testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, WritesTheExactTranscript) {
    for (const std::size_t limit : {Writer::default_limit, std::size_t{300}}) {
        SCOPED_TRACE("writers that send at " + std::to_string(limit) + " characters");
        const Transcript transcript = run(GetParam().input, limit);
        EXPECT_EQ(transcript.console, GetParam().console);
        EXPECT_EQ(transcript.results, GetParam().results);
    }
}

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
    EXPECT_EQ(transcript.console.substr(transcript.console_size_at_close), end_lines);
    EXPECT_EQ(transcript.results_size_at_close, transcript.results.size());
}

TEST(RunDialogue, ReadsTheFirstDateStraightAfterTheOpeningLines) {
    const Transcript transcript = run("n\n");
    EXPECT_EQ(transcript.console.substr(0, opening.size() + month_prompt.size()), opening + month_prompt);
}

}  // namespace
