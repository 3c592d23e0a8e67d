// Runs the built program on a pseudo-terminal and types at it as a person would: every answer is typed
// only once its prompt is on the screen, so a prompt left unflushed shows up as a time-out.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "expected_dialogue.hpp"
#include "posix_program.hpp"
#include "program_test.hpp"

namespace {

namespace fs = std::filesystem;
using namespace posix_program;
using namespace texts;

// Returns: `text` as a terminal shows it: each line feed becomes a carriage return and line feed.
std::string on_screen(std::string_view text) {
    std::string shown;
    for (const char character : text) {
        shown += character == '\n' ? std::string_view("\r\n") : std::string_view(&character, 1);
    }
    return shown;
}

// The program running on a pseudo-terminal in its own working directory.
class Terminal {
public:
    Terminal(const fs::path& working_directory, Clock::time_point deadline) : deadline_(deadline) {
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            if (chdir(working_directory.c_str()) == 0) {
                exec_program1();
            }
            _exit(127);
        }
        if (pid_ > 0) {
            unreaped.insert(pid_);  // ended by the fixture too, however the test ends
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() {
        if (pid_ > 0 && !ending_) {
            kill_now();
        }
        if (terminal_ >= 0) {
            close(terminal_);
        }
    }

    bool started() const { return pid_ > 0 && terminal_ >= 0; }

    // Returns: whether `text` appeared on the screen, after what earlier waits matched, in time.
    bool wait_for(std::string_view text) {
        const std::size_t found = read_until(terminal_, screen_, text, matched_, deadline_);
        if (found == std::string::npos) {
            return false;
        }
        matched_ = found + text.size();
        return true;
    }

    // Puts the terminal in raw mode, as a program that crashed in it may leave it.
    void make_raw() const {
        termios mode{};
        ASSERT_EQ(tcgetattr(terminal_, &mode), 0);
        cfmakeraw(&mode);
        ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &mode), 0);
    }

    void type(std::string_view keys) const {
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Returns: how the program ended, once it has by the deadline; nothing if it is still running.
    std::optional<Ending> ending() {
        while (!ending_ && Clock::now() < deadline_) {
            read_until(terminal_, screen_, "\f", screen_.size(), Clock::now() + 20ms);  // keeps it drained
            ending_ = ending_now(pid_);
        }
        return ending_;
    }

    // Returns: whether the program has read more than `characters_read` characters and then waited for
    // input again, still running, by the deadline.
    bool read_more_and_waits(unsigned long long characters_read) const {
        return wait_until(
            pid_,
            [characters_read](pid_t process) {
                return characters_read_by(process) > characters_read && process_state(process) == 'S';
            },
            deadline_);
    }

    // Returns: how many characters the program has read so far (rchar in /proc/PID/io).
    static unsigned long long characters_read_by(pid_t process) {
        const std::string line = process_file_line(process, "io", "rchar:");
        return line.empty() ? 0 : std::stoull(line.substr(6));
    }

    pid_t pid() const { return pid_; }

    void kill_now() {
        end_now(pid_);
        ending_ = killed_by(SIGKILL);
    }

private:
    pid_t pid_ = -1;
    int terminal_ = -1;
    std::string screen_;
    std::size_t matched_ = 0;
    std::optional<Ending> ending_;
    Clock::time_point deadline_;
};

// The fixture every test that starts the program shares, and a date typed at its prompts.
class AtATerminal : public ProgramTest {
protected:
    // Types a date, each field once its prompt is on the screen.
    static void enter_date(Terminal& terminal, const char* month, const char* day, const char* year) {
        ASSERT_TRUE(terminal.wait_for(month_prompt));
        terminal.type(month);
        ASSERT_TRUE(terminal.wait_for(day_prompt));
        terminal.type(day);
        ASSERT_TRUE(terminal.wait_for(year_prompt));
        terminal.type(year);
    }
};

TEST_F(AtATerminal, APersonTypesTwoDatesAndALastLetter) {
    Terminal terminal(work_dir(), deadline);
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for(on_screen(opening)));
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "1\r", "1\r", "1753\r"));
    ASSERT_TRUE(terminal.wait_for(on_screen("1753\n" + monday_1753_console)));
    ASSERT_TRUE(terminal.wait_for(continue_question));
    terminal.type("y\r");
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "13\r", "1\r", "2026\r"));
    ASSERT_TRUE(terminal.wait_for(on_screen(month_reentry)));
    terminal.type("12\r");
    ASSERT_TRUE(terminal.wait_for(on_screen("______________12/1/2026..... falls on a Tuesday\n")));
    ASSERT_TRUE(terminal.wait_for(continue_question));
    terminal.type("n\r");
    ASSERT_TRUE(terminal.wait_for(on_screen(closing(2))));
    ASSERT_TRUE(wait_until(
        terminal.pid(), [](pid_t process) { return process_state(process) == 'S'; }, deadline));
    const unsigned long long characters_read = Terminal::characters_read_by(terminal.pid());
    terminal.type("\r");
    EXPECT_TRUE(terminal.read_more_and_waits(characters_read)) << "an empty line ended the program";
    terminal.type("q\r");
    EXPECT_EQ(terminal.ending(), exited(0));
    EXPECT_EQ(results(), monday_1753_file + "..............12/1/2026..... falls on a Tuesday\n" + summary(2));
}

TEST_F(AtATerminal, EndOfInputAtAPromptEndsTheProgram) {
    Terminal terminal(work_dir(), deadline);
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for(month_prompt));
    terminal.type("1\r");
    ASSERT_TRUE(terminal.wait_for(day_prompt));
    terminal.type("\x04");  // Ctrl-D: the end of the input
    ASSERT_TRUE(terminal.wait_for(on_screen("\n" + closing(0))));
    EXPECT_EQ(terminal.ending(), exited(0));
}

TEST_F(AtATerminal, AKilledRunHasKeptEveryReportedResult) {
    Terminal terminal(work_dir(), deadline);
    ASSERT_TRUE(terminal.started());
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "1\r", "1\r", "1753\r"));
    ASSERT_TRUE(terminal.wait_for(continue_question));
    terminal.type("y\r");
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "2\r", "29\r", "2024\r"));
    ASSERT_TRUE(terminal.wait_for(on_screen("_______________2/29/2024.... falls on a Thursday\n")));
    ASSERT_TRUE(terminal.wait_for(continue_question));
    terminal.kill_now();
    EXPECT_EQ(results(), monday_1753_file + "...............2/29/2024.... falls on a Thursday\n");
}

TEST_F(AtATerminal, ALineInRawModeEndsWithACarriageReturn) {
    Terminal terminal(work_dir(), deadline);
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for(month_prompt));
    terminal.make_raw();  // Enter now sends a carriage return alone, at once
    terminal.type("x\r");
    EXPECT_TRUE(terminal.wait_for(month_prompt)) << "the thrown-away line did not end";
}

}  // namespace
