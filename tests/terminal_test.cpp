// Runs the built program on a pseudo-terminal and types at it as a person would: every answer is typed
// only once its prompt is on the screen, so a prompt left unflushed shows up as a time-out.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "posix_program.hpp"
#include "scratch_directory.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto patience = 10s;  // how long a prompt may take to appear, or the program to end

// The program running on a pseudo-terminal in its own working directory.
class Terminal {
public:
    explicit Terminal(const fs::path& working_directory) {
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            if (chdir(working_directory.c_str()) == 0) {
                posix_program::exec_program1();
            }
            _exit(127);
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() {
        if (pid_ > 0 && !exit_status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) {
            close(terminal_);
        }
    }

    bool started() const { return pid_ > 0 && terminal_ >= 0; }

    // Returns: whether `text` appeared on the screen, after what earlier waits matched, in time.
    bool wait_for(std::string_view text) {
        const auto deadline = Clock::now() + patience;
        for (;;) {
            const std::size_t found = screen_.find(text, matched_);
            if (found != std::string::npos) {
                matched_ = found + text.size();
                return true;
            }
            if (!read_screen_until(deadline)) {
                return false;
            }
        }
    }

    void type(std::string_view keys) const {
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Returns: the exit status once the program has ended within `limit`; nothing if it is still running.
    std::optional<int> exit_status_within(Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (!exit_status_ && Clock::now() < deadline) {
            read_screen_until(Clock::now() + 20ms);  // keep the terminal drained
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return exit_status_;
    }

    void kill_now() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        exit_status_ = -1;
    }

    const std::string& screen() const { return screen_; }

private:
    // Returns: whether more of the screen was read before the deadline.
    bool read_screen_until(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{terminal_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(terminal_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;  // the program has ended and closed the terminal
        }
        screen_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int terminal_ = -1;
    std::string screen_;
    std::size_t matched_ = 0;
    std::optional<int> exit_status_;
};

class AtATerminal : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(work_dir().empty()); }

    std::string results() const { return read_file(work_dir() / "morvinta.txt"); }

    // Types a date, each field once its prompt is on the screen.
    static void enter_date(Terminal& terminal, const char* month, const char* day, const char* year) {
        ASSERT_TRUE(terminal.wait_for("Please enter a number for the month of a given date: "));
        terminal.type(month);
        ASSERT_TRUE(terminal.wait_for("Please enter a number for the day of a given date: "));
        terminal.type(day);
        ASSERT_TRUE(terminal.wait_for("Please enter a number for the year of a given date: "));
        terminal.type(year);
    }

    const fs::path& work_dir() const { return scratch_.path(); }

private:
    ScratchDirectory scratch_{"program1-tty"};
};

TEST_F(AtATerminal, APersonTypesTwoDatesAndALastLetter) {
    Terminal terminal(work_dir());
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(
        terminal.wait_for("This program asks you for the numerical month, day, and year.\r\n"
                          "Then it determines the day of the week of that date.\r\n"));
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "1\r", "1\r", "1753\r"));
    ASSERT_TRUE(terminal.wait_for("1753\r\n_______________1/1/1753...... falls on a Monday\r\n"));
    ASSERT_TRUE(terminal.wait_for("Would you like to continue? (y/n)"));
    terminal.type("y\r");
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "13\r", "1\r", "2026\r"));
    ASSERT_TRUE(
        terminal.wait_for("INCORRECT ENTRY\r\nPlease enter a number from 1 to 12 to signify the month: "));
    terminal.type("12\r");
    ASSERT_TRUE(terminal.wait_for("______________12/1/2026..... falls on a Tuesday\r\n"));
    ASSERT_TRUE(terminal.wait_for("Would you like to continue? (y/n)"));
    terminal.type("n\r");
    ASSERT_TRUE(
        terminal.wait_for("\tThere were 2 dates processed!\r\n"
                          "This is the end of the program.\r\n"
                          "Type a letter and hit enter\r\n\r\n"
                          "Have a great day!"));
    terminal.type("\r");
    EXPECT_FALSE(terminal.exit_status_within(500ms)) << "an empty line ended the program";
    terminal.type("q\r");
    EXPECT_EQ(terminal.exit_status_within(patience), 0);
    EXPECT_EQ(results(),
              "               1/1/1753...... falls on a Monday\n"
              "..............12/1/2026..... falls on a Tuesday\n"
              "\tThere were 2 dates processed!\n");
}

TEST_F(AtATerminal, EndOfInputAtAPromptEndsTheProgram) {
    Terminal terminal(work_dir());
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("Please enter a number for the month of a given date: "));
    terminal.type("1\r");
    ASSERT_TRUE(terminal.wait_for("Please enter a number for the day of a given date: "));
    terminal.type("\x04");  // Ctrl-D: the end of the input
    ASSERT_TRUE(terminal.wait_for("\r\n\tThere were 0 dates processed!\r\n"));
    ASSERT_TRUE(terminal.wait_for("Have a great day!"));
    EXPECT_EQ(terminal.exit_status_within(patience), 0);
}

TEST_F(AtATerminal, AKilledRunHasKeptEveryReportedResult) {
    Terminal terminal(work_dir());
    ASSERT_TRUE(terminal.started());
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "1\r", "1\r", "1753\r"));
    ASSERT_TRUE(terminal.wait_for("Would you like to continue? (y/n)"));
    terminal.type("y\r");
    ASSERT_NO_FATAL_FAILURE(enter_date(terminal, "2\r", "29\r", "2024\r"));
    ASSERT_TRUE(terminal.wait_for("_______________2/29/2024.... falls on a Thursday\r\n"));
    ASSERT_TRUE(terminal.wait_for("Would you like to continue? (y/n)"));
    terminal.kill_now();
    EXPECT_EQ(results(),
              "               1/1/1753...... falls on a Monday\n"
              "...............2/29/2024.... falls on a Thursday\n");
}

}  // namespace
