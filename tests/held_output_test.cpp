// Runs the built program where its output is held back while answers are at hand: each prompt must be
// shown before the program waits for its answer, the results file must hold every date the console has
// shown, whatever ends the run, and a send that the file takes only part of must leave whole lines.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "program_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace texts;
using namespace posix_program;

// Returns: what makes a writer of the program send once it holds `characters` (a seam of the test build).
std::function<void()> buffer_limit(std::size_t characters) {
    return [characters] { setenv("PROGRAM1_TEST_BUFFER_LIMIT", std::to_string(characters).c_str(), 1); };
}

// Returns: what limits the program's files to `size` bytes, and its writers to `buffer` characters (0:
// the real limit), in the child before it starts.
std::function<void()> file_size_and_buffer_limit(rlim_t size, std::size_t buffer) {
    return [size, buffer] {
        file_size_limit(size)();
        if (buffer != 0) {
            buffer_limit(buffer)();
        }
    };
}

// Returns: the longest start of `text` that ends with a line end and is at most `size` characters.
std::string whole_lines_within(const std::string& text, std::size_t size) {
    const std::size_t line_end = size == 0 ? std::string::npos : text.rfind('\n', size - 1);
    return line_end == std::string::npos ? "" : text.substr(0, line_end + 1);
}

// Each answer of a run of Mondays and the console as it stands when the answer is asked for.
struct Step {
    std::string answer;
    std::size_t shown_before;  // the console's size once the answer's prompt is written
};

std::vector<Step> mondays_steps(int count) {
    std::vector<Step> steps;
    std::size_t shown = opening.size();
    for (int i = 0; i < count; ++i) {
        for (const auto& [prompt, answer] :
             {std::pair{month_prompt, "1\n"}, {day_prompt, "1\n"}, {year_prompt, "1753\n"}}) {
            shown += prompt.size();
            steps.push_back({answer, shown});
        }
        shown += monday_1753_console.size() + continue_question.size();
        steps.push_back({i + 1 < count ? "y\n" : "n\n", shown});
    }
    steps.push_back({"q\n", shown + closing(count).size()});
    return steps;
}

class HeldOutput : public ProgramTest {};

TEST_F(HeldOutput, EachPromptIsShownBeforeTheProgramWaitsForItsAnswer) {
    // A driver that types the next answers only once it has read the prompt of the first of them: a
    // prompt held back while the program waits leaves both waiting until the deadline.
    constexpr int dates = 40;
    const std::vector<Step> steps = mondays_steps(dates);
    for (const std::size_t at_a_time : {1U, 2U, 3U}) {
        SCOPED_TRACE(at_a_time);
        fs::remove(results_path());
        Pipe input, console, warnings;
        const pid_t child = start_on(work_dir(), input, console, warnings);
        std::string seen;
        for (std::size_t next = 0; next < steps.size(); next += at_a_time) {
            ASSERT_TRUE(read_at_least(console.read_end, seen, steps[next].shown_before, deadline))
                << "the prompt of answer " << next << " is not shown; the console so far:\n"
                << seen;
            std::string keys;
            for (std::size_t i = next; i < std::min(next + at_a_time, steps.size()); ++i) {
                keys += steps[i].answer;
            }
            ASSERT_EQ(write(input.write_end, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        }
        input.close_write_end();
        seen += read_to_end({console.read_end}, deadline)[0];
        EXPECT_EQ(wait_for_end(child, deadline), exited(0));
        EXPECT_EQ(seen, mondays_console(dates));
        EXPECT_EQ(results(), mondays_file(dates));
    }
}

// A stretch of file size limits, `first` to `last`, met with a writer's limit of `buffer` characters (0:
// the real limit). Each stretch is a test of its own, with a deadline of its own, so that every test keeps
// it on a busy machine.
struct LimitStretch {
    std::size_t buffer;
    std::size_t first;
    std::size_t last;
};

constexpr int stretch_dates = 3;  // all of it in one send with the real limit, in several with 300 characters
// Fewer places to a stretch where a run starts slowly (under an emulator or the sanitizers).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t stretch_length = 4;
#else
constexpr std::size_t stretch_length = std::string_view(PROGRAM1_EMULATOR).empty() ? 16 : 4;
#endif

std::vector<LimitStretch> every_limit_of_three_dates() {
    std::vector<LimitStretch> stretches;
    const std::size_t whole = mondays_file(stretch_dates).size();
    for (const std::size_t buffer : {std::size_t{0}, std::size_t{300}}) {
        for (std::size_t first = 0; first <= whole; first += stretch_length) {
            stretches.push_back({buffer, first, std::min(first + stretch_length - 1, whole)});
        }
    }
    return stretches;
}

class FileSizeLimit : public ProgramTest, public testing::WithParamInterface<LimitStretch> {};

TEST_P(FileSizeLimit, AtEveryPlaceOfASendLeavesTheWholeLinesItTook) {
    const LimitStretch& stretch = GetParam();
    const std::string whole_file = mondays_file(stretch_dates);
    const fs::path input = input_file(mondays_input(stretch_dates));
    for (std::size_t size = stretch.first; size <= stretch.last; ++size) {
        SCOPED_TRACE("file size limit " + std::to_string(size));
        fs::remove(results_path());
        const Outcome run =
            run_on_file(work_dir(), input, deadline, file_size_and_buffer_limit(size, stretch.buffer));
        ASSERT_EQ(run.ending, exited(0));
        EXPECT_EQ(run.console, mondays_console(stretch_dates));
        EXPECT_EQ(results(), whole_lines_within(whole_file, size));
        EXPECT_EQ(run.warnings,
                  size < whole_file.size()
                      ? "program1: warning: cannot write to morvinta.txt: File too large; results are shown "
                        "on the console only\n"
                      : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FileSizeLimit, testing::ValuesIn(every_limit_of_three_dates()),
                         [](const testing::TestParamInfo<LimitStretch>& param_info) {
                             const LimitStretch& stretch = param_info.param;
                             return "Buffer" + std::to_string(stretch.buffer) + "From" +
                                    std::to_string(stretch.first) + "To" + std::to_string(stretch.last);
                         });

// A kill after `shown` characters of the console, with a writer's limit of `buffer` characters (0: the
// real limit).
struct KillPoint {
    std::size_t buffer;
    std::size_t shown;
};

class KillAt : public ProgramTest, public testing::WithParamInterface<KillPoint> {};

TEST_P(KillAt, AnyPointLeavesEveryShownDateInTheFile) {
    constexpr int dates = 6000;  // more than one real send of the console: 1.4 MB
    const KillPoint& point = GetParam();
    const PipedRun run(work_dir(), input_file(mondays_input(dates)),
                       point.buffer == 0 ? std::function<void()>([] {}) : buffer_limit(point.buffer));
    std::string shown;
    ASSERT_TRUE(read_at_least(run.console.read_end, shown, point.shown, deadline)) << shown.size();
    kill(run.child, SIGKILL);
    EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGKILL));
    shown += read_to_end({run.console.read_end}, deadline)[0];
    // A SIGKILL that lands inside the kernel's copy of a write may cut it at a page's end, so the file
    // may end in part of a line (the next run sets it apart); all before it is the dates in order, and
    // every date the console showed is in a whole line.
    const std::string kept = results();
    const std::size_t kept_lines = count_of(kept, " falls on a Monday\n");
    EXPECT_TRUE(mondays_file(dates).starts_with(kept))
        << kept.size() << " characters, " << kept_lines << " lines";
    EXPECT_LE(count_of(shown, monday_1753_console), kept_lines);
}

INSTANTIATE_TEST_SUITE_P(Table, KillAt, testing::ValuesIn([] {
                             std::vector<KillPoint> points;
                             for (const std::size_t buffer : {std::size_t{0}, std::size_t{300}}) {
                                 for (const std::size_t shown :
                                      {std::size_t{1}, std::size_t{4096}, std::size_t{100000},
                                       std::size_t{1100000}, std::size_t{1300000}}) {
                                     points.push_back({buffer, shown});
                                 }
                             }
                             return points;
                         }()),
                         [](const testing::TestParamInfo<KillPoint>& param_info) {
                             return "Buffer" + std::to_string(param_info.param.buffer) + "Shown" +
                                    std::to_string(param_info.param.shown);
                         });

TEST_F(HeldOutput, TwoRunsAppendingAtOnceLoseNothing) {
    constexpr int dates = 3000;
    const fs::path input = input_file(mondays_input(dates));
    for (const std::size_t buffer : {std::size_t{0}, std::size_t{300}}) {
        SCOPED_TRACE(buffer);
        fs::remove(results_path());
        const auto limit = buffer == 0 ? std::function<void()>([] {}) : buffer_limit(buffer);
        const PipedRun first(work_dir(), input, limit);
        const PipedRun second(work_dir(), input, limit);
        const std::vector<std::string> consoles =
            read_to_end({first.console.read_end, second.console.read_end, first.warnings.read_end,
                         second.warnings.read_end},
                        deadline);
        EXPECT_EQ(wait_for_end(first.child, deadline), exited(0));
        EXPECT_EQ(wait_for_end(second.child, deadline), exited(0));
        EXPECT_EQ(consoles[0], mondays_console(dates));
        EXPECT_EQ(consoles[1], mondays_console(dates));
        // Every line whole: a result line, a summary, or the empty line a run may leave when it starts
        // while the other's line is half written.
        const std::string kept = results();
        std::size_t result_lines = 0;
        std::size_t summaries = 0;
        for (std::size_t start = 0; start < kept.size();) {
            const std::size_t end = kept.find('\n', start);
            ASSERT_NE(end, std::string::npos) << "a torn last line";
            const std::string line = kept.substr(start, end + 1 - start);
            if (line == summary(dates)) {
                ++summaries;
            } else if (line != "\n") {
                EXPECT_TRUE(line == monday_1753_file || line == later_monday_1753_file) << line;
                ++result_lines;
            }
            start = end + 1;
        }
        EXPECT_EQ(result_lines, 2U * dates);
        EXPECT_EQ(summaries, 2U);
    }
}

PROGRAM1_NEEDS(HeldOutput, "AFullDiskKeepsTheWholeLinesItTook", Need::root);  // a small file system mounted
TEST_F(HeldOutput, AFullDiskKeepsTheWholeLinesItTook) {
    const fs::path small = work_dir() / "small";
    fs::create_directory(small);
    if (mount("program1-test", small.c_str(), "tmpfs", 0, "size=8k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    constexpr int dates = 400;  // 19 KB of results: more than the disk holds
    const Outcome run = run_on_file(small, input_file(mondays_input(dates)), deadline);
    const std::string kept = read_file(small / "morvinta.txt");
    umount(small.c_str());
    EXPECT_EQ(run.ending, exited(0));
    EXPECT_EQ(run.console, mondays_console(dates));
    EXPECT_EQ(
        run.warnings,
        "program1: warning: cannot write to morvinta.txt: No space left on device; results are shown on "
        "the console only\n");
    EXPECT_GT(kept.size(), 0U);
    EXPECT_EQ(kept, mondays_lines(count_of(kept, "\n")));
}

TEST_F(HeldOutput, AFileThatFailsAfterManySendsIsWarnedAboutRightAfterTheDateItFailedAt) {
    // Console and warnings on one pipe, as `2>&1` puts them: the warning comes right after the console line
    // of the first date the file did not take, wherever in the run that is.
    constexpr int dates = 40;
    const std::string console = mondays_console(dates);
    const std::string warning =
        "program1: warning: cannot write to morvinta.txt: File too large; results are shown on the console "
        "only\n";
    const fs::path input = input_file(mondays_input(dates));
    for (const rlim_t size : {rlim_t{500}, rlim_t{1000}, rlim_t{1500}}) {
        SCOPED_TRACE("file size limit " + std::to_string(size));
        fs::remove(results_path());
        Pipe both;
        const int input_descriptor = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        const pid_t child = start(work_dir(), input_descriptor, both.write_end, both.write_end,
                                  file_size_and_buffer_limit(size, 300));
        close(input_descriptor);
        both.close_write_end();
        const std::string seen = read_to_end({both.read_end}, deadline)[0];
        EXPECT_EQ(wait_for_end(child, deadline), exited(0));
        const std::size_t kept_lines = count_of(results(), " falls on a Monday\n");
        ASSERT_LT(kept_lines, static_cast<std::size_t>(dates));
        std::size_t failed_date_shown = 0;
        for (std::size_t i = 0; i <= kept_lines; ++i) {
            failed_date_shown =
                console.find(monday_1753_console, failed_date_shown) + monday_1753_console.size();
        }
        EXPECT_EQ(seen, console.substr(0, failed_date_shown) + warning + console.substr(failed_date_shown));
    }
}

}  // namespace
