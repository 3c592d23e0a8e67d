// Runs the built program and ends it with SIGINT, SIGTERM or SIGHUP in each state it can be in: waiting
// for an answer, between answers it has read ahead, in a write to a stalled pipe or FIFO, with a failed
// console, in the gap just before a read, at the final letter and after it. Each run must die by the
// signal itself, take no further answer, and leave only whole lines in the results file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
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

constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Returns: what makes the program stop itself with SIGSTOP at `point` of each read, in the child before
// it starts (a seam of the test build).
std::function<void()> stop_at(const char* point) {
    return [point] { setenv("PROGRAM1_TEST_STOP", point, 1); };
}

// Returns: what points the program's standard output at `path`, in the child before it starts.
std::function<void()> console_to(const fs::path& path) {
    return [path] {
        const int console = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(console, 1);
    };
}

class EndingSignals : public ProgramTest {};

// The program with its standard input on a pipe that the test types into.
struct TypedRun {
    Pipe input, console, warnings;
    pid_t child = -1;
    std::string seen;  // the console so far
    Clock::time_point deadline;

    TypedRun(
        const fs::path& directory, Clock::time_point deadline_of_test,
        const std::function<void()>& in_child = [] {})
        : deadline(deadline_of_test) {
        child = start_on(directory, input, console, warnings, in_child);
    }

    void type(const std::string& keys) const {
        ASSERT_EQ(write(input.write_end, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Returns: whether the console has shown `text` by the deadline.
    bool shows(const std::string& text) {
        return read_until(console.read_end, seen, text, 0, deadline) != std::string::npos;
    }

    // Returns: everything the console got, once the program has ended.
    std::string console_to_end() { return seen + read_to_end({console.read_end}, deadline)[0]; }
};

const std::string one_date_then_y = "1\n1\n1753\ny\n";
const std::string at_the_first_day = opening + month_prompt + day_prompt;
const std::string at_the_second_month =
    opening + date_prompts + monday_1753_console + continue_question + month_prompt;

TEST_F(EndingSignals, WhileWaitingForAnAnswerEachEndsTheRunAsItAsks) {
    for (const int signal_number : ending_signals) {
        SCOPED_TRACE(strsignal(signal_number));
        fs::remove(results_path());
        TypedRun run(work_dir(), deadline);
        ASSERT_TRUE(wait_until(run.child, catches_ending_signals, deadline));
        run.type(one_date_then_y);
        ASSERT_TRUE(run.shows(at_the_second_month));
        ASSERT_TRUE(wait_until(run.child, waits_to_read, deadline));
        kill(run.child, signal_number);
        EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(signal_number));
        EXPECT_EQ(run.console_to_end(), at_the_second_month);
        EXPECT_EQ(results(), monday_1753_file);
    }
}

TEST_F(EndingSignals, InTheGapJustBeforeAReadEndsTheRun) {
    for (const int signal_number : ending_signals) {
        SCOPED_TRACE(strsignal(signal_number));
        TypedRun run(work_dir(), deadline, stop_at("before-read"));
        ASSERT_TRUE(wait_until(run.child, stopped, deadline));
        signal_and_continue(run.child, signal_number);
        EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(signal_number));
        EXPECT_EQ(run.console_to_end(), opening + month_prompt);
    }
}

TEST_F(EndingSignals, JustAfterPartOfAnAnswerWasReadEndsTheRunBeforeItWaitsForTheRest) {
    // The console is a file, so nothing but the wait for the rest of the month can notice the signal.
    TypedRun run(work_dir(), deadline, [this] {
        stop_at("after-read")();
        console_to(work_dir() / "console")();
    });
    run.type("1");
    ASSERT_TRUE(wait_until(run.child, stopped, deadline));
    signal_and_continue(run.child, SIGTERM);
    EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGTERM));
    EXPECT_EQ(read_file(work_dir() / "console"), opening + month_prompt);
}

TEST_F(EndingSignals, InTheGapJustBeforeAWriteThatMayWaitEndsTheRunBeforeIt) {
    TypedRun run(work_dir(), deadline, stop_at("before-write"));  // the console is a pipe
    ASSERT_TRUE(wait_until(run.child, stopped, deadline));
    signal_and_continue(run.child, SIGTERM);
    EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGTERM));
    EXPECT_EQ(run.console_to_end(), "");
}

TEST_F(EndingSignals, AfterAnswersWereReadAheadTakesNoneOfThemEvenWithAFailedConsole) {
    struct Case {
        const char* name;
        fs::path console;
    };
    const Case cases[] = {{"console on a file", work_dir() / "console"},
                          {"console on /dev/full", "/dev/full"}};
    const fs::path input = input_file(mondays_input(2000));  // read in one block
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(results_path());
        const PipedRun run(work_dir(), input, [&c] {
            stop_at("after-read")();
            console_to(c.console)();
        });
        ASSERT_TRUE(wait_until(run.child, stopped, deadline));
        signal_and_continue(run.child, SIGTERM);
        EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGTERM));
        EXPECT_EQ(results(), "");  // the month being read is taken, the day is not
        if (c.console != "/dev/full") {
            EXPECT_EQ(read_file(c.console), at_the_first_day);
        }
    }
}

TEST_F(EndingSignals, InAWriteToAStalledResultsFifoEndsTheRunWithOnlyWholeLines) {
    const fs::path input = input_file(mondays_input(3000));
    const fs::path console = work_dir() / "console";
    for (const int signal_number : ending_signals) {
        SCOPED_TRACE(strsignal(signal_number));
        fs::remove(results_path());
        const int stalled_reader = results_fifo_reader();
        ASSERT_NE(stalled_reader, -1);
        const PipedRun run(work_dir(), input, console_to(console));
        ASSERT_TRUE(wait_until(run.child, waits_to_write, deadline));
        kill(run.child, signal_number);
        EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(signal_number));

        const std::string kept = read_to_end({stalled_reader}, deadline)[0];
        close(stalled_reader);
        // Only whole lines, and the file holds every date shown (it is sent first).
        const std::size_t kept_lines = count_of(kept, "\n");
        EXPECT_EQ(kept, mondays_lines(kept_lines));
        EXPECT_LE(count_of(read_file(console), monday_1753_console), kept_lines);
    }
}

TEST_F(EndingSignals, InAWriteToAStalledConsoleEndsTheRunWithEveryShownDateKept) {
    const fs::path input = input_file(mondays_input(3000));
    for (const int signal_number : ending_signals) {
        SCOPED_TRACE(strsignal(signal_number));
        fs::remove(results_path());
        const PipedRun run(work_dir(), input);  // its console is never read
        ASSERT_TRUE(wait_until(run.child, waits_to_write, deadline));
        kill(run.child, signal_number);
        EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(signal_number));

        const std::string shown = read_to_end({run.console.read_end}, deadline)[0];
        // The file holds every date shown, and whole lines only (its summary too, when the run got to it).
        const std::size_t kept_lines = count_of(results(), " falls on a Monday\n");
        EXPECT_TRUE(results() == mondays_lines(kept_lines) || results() == mondays_file(3000)) << results();
        EXPECT_LE(count_of(shown, monday_1753_console), kept_lines);
    }
}

TEST_F(EndingSignals, WithAFailedConsoleAndAStalledResultsFifoEndsTheRun) {
    const int stalled_reader = results_fifo_reader();
    ASSERT_NE(stalled_reader, -1);
    const PipedRun run(work_dir(), input_file(mondays_input(3000)), console_to("/dev/full"));
    ASSERT_TRUE(wait_until(run.child, waits_to_write, deadline));
    kill(run.child, SIGTERM);
    EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGTERM));
    const std::string kept = read_to_end({stalled_reader}, deadline)[0];
    close(stalled_reader);
    EXPECT_EQ(kept, mondays_lines(count_of(kept, "\n")));
}

TEST_F(EndingSignals, AtTheFinalLetterEndsTheRunWithTheResultsSaved) {
    TypedRun run(work_dir(), deadline);
    ASSERT_TRUE(wait_until(run.child, catches_ending_signals, deadline));
    run.type("1\n1\n1753\nn\n");
    ASSERT_TRUE(run.shows(mondays_console(1)));
    ASSERT_TRUE(wait_until(run.child, waits_to_read, deadline));
    kill(run.child, SIGHUP);
    EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGHUP));
    EXPECT_EQ(results(), mondays_file(1));
}

TEST_F(EndingSignals, JustAfterTheFinalLetterWasReadStillEndsTheRun) {
    TypedRun run(work_dir(), deadline, stop_at("after-read"));
    run.type("1\n1\n1753\nn\n");
    ASSERT_TRUE(wait_until(run.child, stopped, deadline));
    kill(run.child, SIGCONT);
    ASSERT_TRUE(run.shows(mondays_console(1)));
    run.type("q\n");
    ASSERT_TRUE(wait_until(run.child, stopped, deadline));
    signal_and_continue(run.child, SIGTERM);
    EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGTERM));
    EXPECT_EQ(results(), mondays_file(1));
}

TEST_F(EndingSignals, TwoPendingAtOnceEndTheRunByTheOneDeliveredFirst) {
    // Both are sent while the program is stopped; Linux then delivers the lower-numbered first. The run
    // must end by that one, whether it comes while the program waits (its handler holds the other off) or
    // while it computes (the second is recorded after the first).
    struct Case {
        const char* stop_point;
        int first_sent;
        int second_sent;
    };
    const Case cases[] = {{"before-read", SIGTERM, SIGINT},
                          {"before-read", SIGTERM, SIGHUP},
                          {"at-prompt", SIGTERM, SIGHUP},
                          {"at-prompt", SIGINT, SIGHUP},
                          {"after-read", SIGTERM, SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stop_point) + ": " + strsignal(c.first_sent) + ", then " +
                     strsignal(c.second_sent));
        TypedRun run(work_dir(), deadline, stop_at(c.stop_point));
        run.type("1\n");
        ASSERT_TRUE(wait_until(run.child, stopped, deadline));
        kill(run.child, c.first_sent);
        kill(run.child, c.second_sent);
        kill(run.child, SIGCONT);
        EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(std::min(c.first_sent, c.second_sent)));
    }
}

PROGRAM1_NEEDS(EndingSignals, "AtTheLastSystemCallBeforeTheExitStillEndsTheRun", Need::strace);
TEST_F(EndingSignals, AtTheLastSystemCallBeforeTheExitStillEndsTheRun) {
    const fs::path input = input_file(mondays_input(1));
    const fs::path calls = work_dir() / "calls";
    // A whole run's system calls, for the last one before the exit and how often it was made.
    const Outcome traced = run_on_file(work_dir(), input, deadline, without_leak_check,
                                       {"/usr/bin/strace", "-qq", "-o", calls.string()});
    ASSERT_EQ(traced.ending, exited(0));
    const std::string log = "\n" + read_file(calls);
    const std::size_t exit_call = log.rfind("\nexit_group(");
    ASSERT_NE(exit_call, std::string::npos) << log;
    const std::size_t last_start = log.rfind('\n', exit_call - 1) + 1;
    const std::string last = log.substr(last_start, log.find('(', last_start) - last_start);
    const std::size_t times = count_of(log.substr(0, exit_call), "\n" + last + "(");

    fs::remove(results_path());  // the same calls again, the new file's folder flushed too
    const Outcome signalled =
        run_on_file(work_dir(), input, deadline, without_leak_check,
                    {"/usr/bin/strace", "-qq", "-o", "/dev/null", "-e",
                     "inject=" + last + ":signal=SIGTERM:when=" + std::to_string(times)});
    EXPECT_EQ(signalled.ending, killed_by(SIGTERM)) << "at " << last << " number " << times;
    EXPECT_EQ(signalled.console, mondays_console(1));
    EXPECT_EQ(results(), mondays_file(1));
}

PROGRAM1_NEEDS(EndingSignals, "ASecondThatComesInTheFirstsHandlerStillEndsTheRunByTheFirst", Need::strace);
TEST_F(EndingSignals, ASecondThatComesInTheFirstsHandlerStillEndsTheRunByTheFirst) {
    // How many signal actions the program sets before it first waits for an answer: the next is the one
    // its handler sets, on the way to raising the first signal again.
    const fs::path calls = work_dir() / "calls";
    const Outcome traced = run_on_file(work_dir(), input_file("n\nq\n"), deadline, without_leak_check,
                                       {"/usr/bin/strace", "-qq", "-o", calls.string()});
    ASSERT_EQ(traced.ending, exited(0));
    const std::string log = "\n" + read_file(calls);
    const std::size_t first_read = log.find("\nread(0,");
    ASSERT_NE(first_read, std::string::npos) << log;
    const std::size_t set_before = count_of(log.substr(0, first_read), "\nrt_sigaction(");

    // SIGTERM while the program waits for an answer; SIGHUP arrives in its handler, blocked there, and
    // is delivered first once the handler returns (the lower number).
    Pipe input, console, warnings;
    std::vector<std::string> strace = {"/usr/bin/strace", "-qq", "-o", "/dev/null", "-e"};
    strace.push_back("inject=rt_sigaction:signal=SIGHUP:when=" + std::to_string(set_before + 1));
    const pid_t tracer =
        start(work_dir(), input.read_end, console.write_end, warnings.write_end, without_leak_check, strace);
    input.close_read_end();
    console.close_write_end();
    warnings.close_write_end();
    // The tracer's first child may be one of its own short-lived ones: the program is the one that waits.
    const auto program_waits_to_read = [](pid_t process) {
        const pid_t child = first_child(process);
        return child != -1 && waits_to_read(child);
    };
    ASSERT_TRUE(wait_until(tracer, program_waits_to_read, deadline));
    const pid_t program = first_child(tracer);
    kill(program, SIGTERM);
    EXPECT_EQ(wait_for_end(tracer, deadline), killed_by(SIGTERM)) << "the tracer ends as the program did";
}

PROGRAM1_NEEDS(EndingSignals, "DuringDatesTakenAtOnceEndTheRunAtTheNextAnswerAsOneAnswerAtATimeDoes",
               Need::strace);
TEST_F(EndingSignals, DuringDatesTakenAtOnceEndTheRunAtTheNextAnswerAsOneAnswerAtATimeDoes) {
    // 12,000 dates, read ahead block by block, and SIGTERM at one of the program's writes (each a send of
    // a full writer, or before a read): the program computes there, so the run must end before the next
    // answer, not after the dates still ahead in the block. Taken at once, the date whose room made the
    // send had its answers taken before the signal; one answer at a time, its month prompt may have.
    const fs::path input = input_file(mondays_input(12000));
    const fs::path console = work_dir() / "console";
    for (int write_number = 2; write_number <= 7; ++write_number) {
        SCOPED_TRACE("SIGTERM at write " + std::to_string(write_number));
        std::vector<std::string> strace = {"/usr/bin/strace", "-qq", "-o", "/dev/null", "-e"};
        strace.push_back("inject=write:signal=SIGTERM:when=" + std::to_string(write_number));
        std::size_t kept[2] = {};
        for (const bool one_answer_at_a_time : {false, true}) {
            fs::remove(results_path());
            const Outcome outcome = run_on_file(
                work_dir(), input, deadline,
                [&console, one_answer_at_a_time] {
                    without_leak_check();
                    if (one_answer_at_a_time) {
                        setenv("PROGRAM1_TEST_ONE_ANSWER_AT_A_TIME", "1", 1);
                    }
                    console_to(console)();
                },
                strace);
            EXPECT_EQ(outcome.ending, killed_by(SIGTERM));
            const std::string file = results();
            const std::size_t lines = count_of(file, " falls on a Monday\n");
            EXPECT_EQ(file, mondays_lines(lines)) << "only whole lines, and no summary";
            EXPECT_EQ(count_of(read_file(console), monday_1753_console), lines);
            kept[one_answer_at_a_time ? 1 : 0] = lines;
        }
        EXPECT_LE(kept[1], kept[0]);
        EXPECT_LE(kept[0], kept[1] + 1) << "dates taken after the signal";
    }
}

TEST_F(EndingSignals, AfterTheLastLookAsTheProgramExitsStillEndsTheRun) {
    const PipedRun run(work_dir(), input_file(mondays_input(1)), stop_at("at-exit"));
    ASSERT_TRUE(wait_until(run.child, stopped, deadline));
    signal_and_continue(run.child, SIGTERM);
    EXPECT_EQ(wait_for_end(run.child, deadline), killed_by(SIGTERM));
    EXPECT_EQ(read_to_end({run.console.read_end}, deadline)[0], mondays_console(1));
    EXPECT_EQ(results(), mondays_file(1));
}

TEST_F(EndingSignals, WhileAWarningWaitsOnAStalledStandardErrorEndsTheRun) {
    fs::create_directory(results_path());  // a warning is due as soon as the run starts
    Pipe input, console, warnings;
    ASSERT_NO_FATAL_FAILURE(fill_pipe(warnings.write_end));
    const pid_t child = start_on(work_dir(), input, console, warnings);
    ASSERT_TRUE(wait_until(child, waits_to_write, deadline));
    kill(child, SIGTERM);
    EXPECT_EQ(wait_for_end(child, deadline), killed_by(SIGTERM));
}

TEST_F(EndingSignals, AnInterruptIgnoredAtTheStartStaysIgnored) {
    TypedRun run(work_dir(), deadline, [] { signal(SIGINT, SIG_IGN); });
    run.type(one_date_then_y);
    ASSERT_TRUE(run.shows(at_the_second_month));
    ASSERT_TRUE(wait_until(run.child, waits_to_read, deadline));
    kill(run.child, SIGINT);
    run.type("1\n1\n1753\nn\nq\n");
    run.input.close_write_end();
    EXPECT_EQ(run.console_to_end(), mondays_console(2));
    EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
    EXPECT_EQ(results(), mondays_file(2));
}

}  // namespace
