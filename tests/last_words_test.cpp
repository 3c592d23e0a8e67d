// Ends the built program with one SIGINT, SIGTERM or SIGHUP while it computes, with output held that has
// to go somewhere that would make it wait: a terminal with little room or none, a stalled results FIFO, a
// standard error nobody reads. One signal must be enough: the run dies by it within the deadline, having
// said only what went at once, and the results file holds every date the console shows.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "program_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace texts;
using namespace posix_program;

constexpr int dates = 3000;  // read in one block; the signal comes at the 201st prompt, 50 dates in
constexpr const char* stop_at_prompt = "at-prompt:201";

enum class Console { pipe_read, terminal_with_300_free, terminal_with_1500_free, terminal_suspended };
enum class Results { file, fifo_read, fifo_stalled, file_too_large };

struct SignalCase {
    const char* name;
    int signal_number;
    Console console;
    Results results;
    bool errors_stalled;  // standard error a full pipe that nobody reads
};

// Fills the terminal whose reading side is `master` and writing side `path` until it takes nothing more,
// through a description of the test's own, then reads `room` characters from it, so that it has about that
// much room.
void leave_room(int master, const char* path, std::size_t room, Clock::time_point deadline) {
    const int filler = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ASSERT_NE(filler, -1);
    const std::string text(256, 'x');
    while (write(filler, text.data(), text.size()) > 0) {
    }
    close(filler);
    std::string taken;
    ASSERT_TRUE(read_at_least(master, taken, room, deadline));
}

class SignalWhileComputing : public ProgramTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(SignalWhileComputing, EndsTheRunAtOnceWithEveryShownDateKept) {
    const SignalCase& c = GetParam();
    const bool terminal = c.console != Console::pipe_read;
    int master = -1;
    int slave = -1;
    Pipe console;
    if (terminal) {
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios mode{};
        ASSERT_EQ(tcgetattr(slave, &mode), 0);
        cfmakeraw(&mode);
        ASSERT_EQ(tcsetattr(slave, TCSANOW, &mode), 0);
    }
    int fifo_reader = -1;
    if (c.results == Results::fifo_read || c.results == Results::fifo_stalled) {
        fifo_reader = results_fifo_reader();
        ASSERT_NE(fifo_reader, -1);
        if (c.results == Results::fifo_stalled) {
            const int filler = open(results_path().c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_NO_FATAL_FAILURE(fill_pipe(filler));
            close(filler);
        }
    }
    Pipe warnings;
    if (c.errors_stalled) {
        ASSERT_NO_FATAL_FAILURE(fill_pipe(warnings.write_end));
    }
    const int input = open(input_file(mondays_input(dates)).c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t child =
        start(work_dir(), input, terminal ? slave : console.write_end, warnings.write_end, [&c] {
            setenv("PROGRAM1_TEST_STOP", stop_at_prompt, 1);
            if (c.results == Results::file_too_large) {
                file_size_limit(10)();
            }
        });
    close(input);
    console.close_write_end();
    warnings.close_write_end();
    ASSERT_TRUE(wait_until(
        child, [](pid_t process) { return process_state(process) == 'T'; }, deadline));

    std::string shown;
    switch (c.console) {
        case Console::terminal_with_300_free:
        case Console::terminal_with_1500_free:
            ASSERT_NO_FATAL_FAILURE(leave_room(master, ptsname(master),
                                               c.console == Console::terminal_with_300_free ? 300 : 1500,
                                               deadline));
            break;
        case Console::terminal_suspended:
            ASSERT_EQ(tcflow(slave, TCOOFF), 0);
            break;
        case Console::pipe_read:
            break;
    }
    kill(child, c.signal_number);
    kill(child, SIGCONT);
    std::string fifo_kept;
    if (c.results == Results::fifo_read) {
        // Read as it comes, so that the FIFO never stalls.
        const std::vector<std::string> texts = read_to_end({console.read_end, fifo_reader}, deadline);
        shown = texts[0];
        fifo_kept = texts[1];
    }
    EXPECT_EQ(wait_for_end(child, deadline), killed_by(c.signal_number));

    if (c.console == Console::pipe_read && c.results != Results::fifo_read) {
        shown = read_to_end({console.read_end}, deadline)[0];
    }
    if (fifo_reader != -1) {
        fifo_kept += read_to_end({fifo_reader}, deadline)[0];
        close(fifo_reader);
    }
    // What the FIFO took after the filler it held before the run.
    const std::string kept =
        fifo_reader != -1 ? fifo_kept.substr(std::min(fifo_kept.find_first_not_of('x'), fifo_kept.size()))
                          : results();
    const std::size_t kept_lines = count_of(kept, " falls on a Monday\n");
    EXPECT_EQ(kept, mondays_lines(kept_lines)) << "only whole lines, and no summary";
    switch (c.results) {
        case Results::file:
        case Results::fifo_read:
            EXPECT_EQ(kept_lines, 50U) << "every date computed before the signal";
            break;
        case Results::fifo_stalled:
        case Results::file_too_large:
            EXPECT_EQ(kept_lines, 0U);
            break;
    }
    if (c.console == Console::pipe_read && c.results != Results::file_too_large) {
        // A console with room gets every date the results file took, and none that it lacks.
        EXPECT_EQ(count_of(shown, monday_1753_console), kept_lines) << shown;
        EXPECT_TRUE(mondays_console(dates).starts_with(shown));
    }
    if (master != -1) {
        close(master);
        close(slave);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignalWhileComputing,
    testing::Values(
        SignalCase{"ATerminalWith300CharactersOfRoom", SIGINT, Console::terminal_with_300_free, Results::file,
                   false},
        SignalCase{"ATerminalWith1500CharactersOfRoom", SIGTERM, Console::terminal_with_1500_free,
                   Results::file, false},
        SignalCase{"ASuspendedTerminal", SIGHUP, Console::terminal_suspended, Results::file, false},
        SignalCase{"ASuspendedTerminalAndAStalledResultsFifo", SIGINT, Console::terminal_suspended,
                   Results::fifo_stalled, false},
        SignalCase{"AConsolePipeWithRoom", SIGTERM, Console::pipe_read, Results::file, false},
        SignalCase{"AResultsFifoWithRoom", SIGHUP, Console::pipe_read, Results::fifo_read, false},
        SignalCase{"AStalledResultsFifo", SIGTERM, Console::pipe_read, Results::fifo_stalled, false},
        SignalCase{"AFullFileAndAStalledStandardError", SIGTERM, Console::pipe_read, Results::file_too_large,
                   true},
        SignalCase{"ASuspendedTerminalAFullFileAndAStalledStandardError", SIGINT, Console::terminal_suspended,
                   Results::file_too_large, true}),
    [](const testing::TestParamInfo<SignalCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
