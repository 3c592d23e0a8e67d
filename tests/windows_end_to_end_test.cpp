// The built program under Windows (wine): Ctrl-C through the console handler's seam, and consoles and
// standard streams only Windows has (pipes whose reader quit, named pipes, missing handles).

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h:
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "expected_dialogue.hpp"
#include "program_test.hpp"

namespace {

namespace fs = std::filesystem;
using namespace texts;

const std::string usage_start = "Usage: program1 [OPTION]...\n";

class EndToEnd : public ProgramTest {
protected:
    // Runs the program on `input` with its console the inheritable handle `console`, and its warnings
    // collected. Returns: its warnings and how it ended.
    Outcome run_with_console(const std::string& input, HANDLE console) {
        const fs::path input_path = input_file(input);
        const fs::path warnings = work_dir() / "warnings";
        Outcome outcome;
        const HANDLE in = inheritable_file(input_path, false);
        const HANDLE errors = inheritable_file(warnings, true);
        if (in != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE) {
            outcome.ending = exited(
                run_with_handles(fs::absolute(PROGRAM1_PATH), "", work_dir(), in, console, errors, deadline));
        }
        for (const HANDLE handle : {in, errors}) {
            if (handle != INVALID_HANDLE_VALUE) {
                CloseHandle(handle);
            }
        }
        outcome.warnings = read_file(warnings);
        return outcome;
    }
};

// Ctrl-C, through a seam of the test build that calls the program's console handler with CTRL_C_EVENT at
// a stop point: wine delivers no console event to a program without a console, as the tests' programs are.
class CtrlC : public EndToEnd {
protected:
    void TearDown() override { _putenv_s("PROGRAM1_TEST_STOP", ""); }

    // Runs the program on `input` with a Ctrl-C at `point`.
    Outcome run_with_ctrl_c_at(const char* point, const std::string& input) {
        _putenv_s("PROGRAM1_TEST_STOP", point);
        return run_program(input);
    }
};

constexpr int control_c_exit = static_cast<int>(0xC000013A);  // STATUS_CONTROL_C_EXIT

TEST_F(CtrlC, WhileWaitingForInputEndsTheRunAtOnce) {
    const Outcome run_result = run_with_ctrl_c_at("before-read", "1\n1\n1753\nn\nq\n");
    EXPECT_EQ(run_result.ending, exited(control_c_exit));
    EXPECT_EQ(run_result.console, as_text(opening + month_prompt));
    EXPECT_EQ(results(), "");
}

TEST_F(CtrlC, WithAnswersReadAheadEndsTheRunAtTheNextAnswerWithEveryShownDateInTheFile) {
    // The third read: the mark's two characters, a block of 64 KiB, then the rest; the dates of the block
    // are sent before it.
    std::string input;
    for (int i = 0; i < 6000; ++i) {
        input += "1\n1\n1753\ny\n";
    }
    const Outcome run_result = run_with_ctrl_c_at("after-read:3", input);
    EXPECT_EQ(run_result.ending, exited(control_c_exit));
    const std::string kept = results();
    std::size_t kept_lines = 0;
    for (std::size_t at = 0; at < kept.size(); at += monday_1753_file.size() + 1, ++kept_lines) {
        ASSERT_EQ(kept.substr(at, monday_1753_file.size() + 1),
                  as_text(kept_lines == 0 ? monday_1753_file : later_monday_1753_file));
    }
    EXPECT_GT(kept_lines, 0U);
    std::size_t shown = 0;
    for (std::size_t at = run_result.console.find("falls on a Monday"); at != std::string::npos;
         at = run_result.console.find("falls on a Monday", at + 1)) {
        ++shown;
    }
    EXPECT_LE(shown, kept_lines);
    EXPECT_EQ(run_result.console.find("This is the end of the program."), std::string::npos);
}

TEST_F(EndToEnd, AConsoleWhoseReaderQuitIsNotWarnedAbout) {
    // The reader of a pipe gone before the program writes (ERROR_NO_DATA), and a named pipe disconnected
    // by its server (ERROR_PIPE_NOT_CONNECTED, which wine also gives for a Linux pipe whose reader quit).
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "a disconnected named pipe" : "a pipe whose reader was closed");
        fs::remove(results_path());
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE reader = INVALID_HANDLE_VALUE;
        HANDLE writer = INVALID_HANDLE_VALUE;
        if (named) {
            const std::wstring name = L"\\\\.\\pipe\\program1-test-" + std::to_wstring(GetCurrentProcessId());
            reader = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                      4096, 0, nullptr);
            writer = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(writer, INVALID_HANDLE_VALUE);
            ASSERT_TRUE(DisconnectNamedPipe(reader));
        } else {
            ASSERT_TRUE(CreatePipe(&reader, &writer, &inherited, 0));
        }
        CloseHandle(reader);  // the reader has quit
        const Outcome run_result = run_with_console("1\n1\n1753\nn\nq\n", writer);
        CloseHandle(writer);
        EXPECT_EQ(run_result.ending, exited(0));
        EXPECT_EQ(run_result.warnings, "");
        EXPECT_EQ(results(), as_text(monday_1753_file + summary(1)));
    }
}

TEST_F(CtrlC, AfterTheLastLookAsTheProgramExitsStillEndsTheRun) {
    const Outcome run_result = run_with_ctrl_c_at("at-exit", "1\n1\n1753\nn\nq\n");
    EXPECT_EQ(run_result.ending, exited(control_c_exit));
    EXPECT_EQ(run_result.console,
              as_text(opening + date_prompts + monday_1753_console + continue_question + closing(1)));
    EXPECT_EQ(results(), as_text(monday_1753_file + summary(1)));
}

TEST_F(EndToEnd, AStandardInputThatMayNotBeReadIsToldInTheSystemsWords) {
    // The C runtime's errno would say "Bad file descriptor"; the system says why.
    write_file(work_dir() / "input", "1\n1\n1753\nn\nq\n");
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE write_only =
        CreateFileW((work_dir() / "input").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(write_only, INVALID_HANDLE_VALUE);
    const HANDLE console = inheritable_file(work_dir() / "console", true);
    const HANDLE errors = inheritable_file(work_dir() / "warnings", true);
    const int status =
        run_with_handles(fs::absolute(PROGRAM1_PATH), "", work_dir(), write_only, console, errors, deadline);
    for (const HANDLE handle : {write_only, console, errors}) {
        CloseHandle(handle);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(work_dir() / "warnings"),
              as_text("program1: warning: cannot read standard input: Permission denied; taken as the end of "
                      "the input\n"));
}

TEST_F(EndToEnd, AProgramStartedWithoutAStandardOutputWritesNothingThereAndSaysNothing) {
    write_file(work_dir() / "input", "1\n1\n1753\nn\nq\n");
    const HANDLE input = inheritable_file(work_dir() / "input", false);
    const HANDLE errors = inheritable_file(work_dir() / "warnings", true);
    const int status =
        run_with_handles(fs::absolute(PROGRAM1_PATH), "", work_dir(), input, nullptr, errors, deadline);
    CloseHandle(input);
    CloseHandle(errors);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(work_dir() / "warnings"), "");
    EXPECT_EQ(results(), as_text(monday_1753_file + summary(1)));
}

TEST_F(CtrlC, WhileALastWordsWriteIsStuckInAFullConsolePipeEndsTheRunAtOnce) {
    // A Ctrl-C 1,000 dates in, with the console a pipe that nobody reads: the last words fill it, and the
    // handler must end the run as soon as a write of them is stuck.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reader = INVALID_HANDLE_VALUE;
    HANDLE writer = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(CreatePipe(&reader, &writer, &inherited, 0));
    ASSERT_TRUE(SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0));  // read by nobody, the program neither
    _putenv_s("PROGRAM1_TEST_STOP", "at-prompt:4001");
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        input += "1\n1\n1753\ny\n";
    }
    // The same run with a console that takes everything at once (a file): what the run costs besides the
    // stuck write, which the program gives up after 50 ms.
    const HANDLE file = inheritable_file(work_dir() / "console-file", true);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const Clock::time_point file_start = Clock::now();
    EXPECT_EQ(run_with_console(input, file).ending, exited(control_c_exit));
    const Clock::duration file_run = Clock::now() - file_start;
    CloseHandle(file);
    fs::remove(results_path());
    const Clock::time_point stuck_start = Clock::now();
    const Outcome run_result = run_with_console(input, writer);
    const Clock::duration stuck_run = Clock::now() - stuck_start;
    CloseHandle(writer);
    CloseHandle(reader);
    EXPECT_LT(stuck_run - file_run, std::chrono::seconds(1)) << "the stuck write was waited for";
    EXPECT_EQ(run_result.ending, exited(control_c_exit));
    EXPECT_EQ(run_result.warnings, "");
    std::string lines;
    for (int i = 0; i < 1000; ++i) {
        lines += i == 0 ? monday_1753_file : later_monday_1753_file;
    }
    EXPECT_EQ(results(), as_text(lines));
}

TEST_F(EndToEnd, SlashQuestionMarkAfterTheEndOfTheOptionsIsRefused) {
    const Outcome run_result = run_program("", "-- /?");
    EXPECT_EQ(run_result.ending, exited(2));
    EXPECT_EQ(run_result.console, "");
    EXPECT_EQ(run_result.warnings,
              as_text("program1: unexpected argument '/?'\nTry 'program1 --help' for more "
                      "information.\n"));
}

TEST_F(EndToEnd, SlashQuestionMarkShowsTheHelpThatNamesTheReadme) {
    const Outcome run_result = run_program("", "/?");
    EXPECT_EQ(run_result.ending, exited(0));
    EXPECT_TRUE(run_result.console.starts_with(as_text(usage_start))) << run_result.console;
    EXPECT_TRUE(run_result.console.ends_with(
        as_text("The manual: README.md, in the folder that holds the program's bin folder\n")))
        << run_result.console;
}

}  // namespace
