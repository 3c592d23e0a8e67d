// Ends the built program with one SIGINT, SIGTERM or SIGHUP while it computes, with output held that has
// to go somewhere that would make it wait: a terminal with little room or none, a stalled results FIFO, a
// standard error nobody reads. One signal must be enough: the run dies by it within the deadline, having
// said only what went at once, and the results file holds every date the console shows.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/loop.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "program_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace texts;
using namespace posix_program;

constexpr int dates = 3000;  // read in one block; the signal comes at the 401st prompt, 100 dates in
constexpr const char* stop_at_prompt = "at-prompt:401";
constexpr std::size_t dates_before_the_signal = 100;

enum class Console {
    pipe_read,
    terminal_read,
    terminal_with_300_free,
    terminal_with_1500_free,
    terminal_suspended
};
enum class Results {
    file,
    fifo_read,
    fifo_stalled,
    fifo_with_room_for_part,
    file_too_large,
    file_with_room_for_20
};
enum class Errors { pipe_read, pipe_stalled, log_appended_to };

struct SignalCase {
    const char* name;
    int signal_number;
    Console console;
    Results results;
    Errors errors;
};

const std::string file_too_large =
    "program1: warning: cannot write to morvinta.txt: File too large; results are shown on the console "
    "only\n";
const std::string earlier_log_line = "an earlier line of the log\n";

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
    if (c.results == Results::fifo_read || c.results == Results::fifo_stalled ||
        c.results == Results::fifo_with_room_for_part) {
        fifo_reader = results_fifo_reader();
        ASSERT_NE(fifo_reader, -1);
        if (c.results != Results::fifo_read) {
            const int filler = open(results_path().c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_NO_FATAL_FAILURE(fill_pipe(filler));
            close(filler);
        }
        if (c.results == Results::fifo_with_room_for_part) {
            char page[4096];  // a page read frees room for one piece of at most PIPE_BUF characters
            ASSERT_EQ(read(fifo_reader, page, sizeof page), static_cast<ssize_t>(sizeof page));
        }
    }
    Pipe warnings;
    int errors = warnings.write_end;
    const fs::path log = work_dir() / "errors.log";
    switch (c.errors) {
        case Errors::pipe_stalled:
            ASSERT_NO_FATAL_FAILURE(fill_pipe(warnings.write_end));
            break;
        case Errors::log_appended_to:
            write_file(log, earlier_log_line);
            errors = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            ASSERT_NE(errors, -1);
            break;
        case Errors::pipe_read:
            break;
    }
    const int input = open(input_file(mondays_input(dates)).c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t child = start(work_dir(), input, terminal ? slave : console.write_end, errors, [&c] {
        setenv("PROGRAM1_TEST_STOP", stop_at_prompt, 1);
        if (c.results == Results::file_too_large) {
            file_size_limit(10)();
        } else if (c.results == Results::file_with_room_for_20) {
            file_size_limit(20 * monday_1753_file.size() + 10)();  // in the middle of the 21st line
        }
    });
    close(input);
    console.close_write_end();
    warnings.close_write_end();
    if (errors != warnings.write_end) {
        close(errors);
    }
    if (c.console == Console::terminal_read) {
        close(slave);  // the terminal ends when the program does
        slave = -1;
    }
    ASSERT_TRUE(wait_until(child, stopped, deadline));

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
        case Console::terminal_read:
            break;
    }
    signal_and_continue(child, c.signal_number);
    std::string fifo_kept;
    if (c.results == Results::fifo_read) {
        // Read as it comes, so that the FIFO never stalls.
        const std::vector<std::string> texts = read_to_end(
            {c.console == Console::terminal_read ? master : console.read_end, fifo_reader}, deadline);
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
            EXPECT_EQ(kept_lines, dates_before_the_signal) << "every date computed before the signal";
            break;
        case Results::fifo_with_room_for_part:
            EXPECT_GT(kept_lines, 0U);
            EXPECT_LT(kept_lines, dates_before_the_signal);
            break;
        case Results::file_with_room_for_20:
            EXPECT_EQ(kept_lines, 20U);
            break;
        case Results::fifo_stalled:
        case Results::file_too_large:
            EXPECT_EQ(kept_lines, 0U);
            break;
    }
    const bool file_fails =
        c.results == Results::file_too_large || c.results == Results::file_with_room_for_20;
    if (c.console == Console::pipe_read && !file_fails) {
        // A console with room gets every date the results file took, and none that it lacks.
        EXPECT_EQ(count_of(shown, monday_1753_console), kept_lines) << shown;
    }
    if (c.console == Console::pipe_read && c.results == Results::file_with_room_for_20) {
        // The file fails in the last words: the dates it kept and the one it could not take, then its
        // warning, and nothing after it.
        EXPECT_EQ(count_of(shown, monday_1753_console), kept_lines + 1) << shown;
        EXPECT_TRUE(shown.ends_with(monday_1753_console)) << shown;
    }
    if (c.console == Console::terminal_read) {
        // Through a description of its own, as the FIFO is through another: as far as it has room.
        EXPECT_GT(count_of(shown, monday_1753_console), 0U) << shown;
        EXPECT_LE(count_of(shown, monday_1753_console), kept_lines) << shown;
    }
    if (c.console == Console::pipe_read || c.console == Console::terminal_read) {
        EXPECT_TRUE(mondays_console(dates).starts_with(shown));
    }
    const std::string warned = file_fails ? file_too_large : "";
    if (c.errors == Errors::pipe_read) {
        EXPECT_EQ(read_to_end({warnings.read_end}, deadline)[0], warned);
    } else if (c.errors == Errors::log_appended_to) {
        EXPECT_EQ(read_file(log), earlier_log_line + warned);
    }
    if (master != -1) {
        close(master);
    }
    if (slave != -1) {
        close(slave);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignalWhileComputing,
    testing::Values(
        SignalCase{"ATerminalWith300CharactersOfRoom", SIGINT, Console::terminal_with_300_free, Results::file,
                   Errors::pipe_read},
        SignalCase{"ATerminalWith1500CharactersOfRoom", SIGTERM, Console::terminal_with_1500_free,
                   Results::file, Errors::pipe_read},
        SignalCase{"ASuspendedTerminal", SIGHUP, Console::terminal_suspended, Results::file,
                   Errors::pipe_read},
        SignalCase{"ASuspendedTerminalAndAStalledResultsFifo", SIGINT, Console::terminal_suspended,
                   Results::fifo_stalled, Errors::pipe_read},
        SignalCase{"ATerminalReadAndAResultsFifoRead", SIGTERM, Console::terminal_read, Results::fifo_read,
                   Errors::pipe_read},
        SignalCase{"AConsolePipeWithRoom", SIGTERM, Console::pipe_read, Results::file, Errors::pipe_read},
        SignalCase{"AResultsFifoWithRoom", SIGHUP, Console::pipe_read, Results::fifo_read, Errors::pipe_read},
        SignalCase{"AResultsFifoWithRoomForPartOfWhatIsHeld", SIGHUP, Console::pipe_read,
                   Results::fifo_with_room_for_part, Errors::pipe_read},
        SignalCase{"AStalledResultsFifo", SIGTERM, Console::pipe_read, Results::fifo_stalled,
                   Errors::pipe_read},
        SignalCase{"AFileWithRoomFor20LinesAndStandardErrorWithRoom", SIGINT, Console::pipe_read,
                   Results::file_with_room_for_20, Errors::pipe_read},
        SignalCase{"AFileWithRoomFor20LinesAndStandardErrorALogAppendedTo", SIGTERM, Console::pipe_read,
                   Results::file_with_room_for_20, Errors::log_appended_to},
        SignalCase{"AFullFileAndAStalledStandardError", SIGTERM, Console::pipe_read, Results::file_too_large,
                   Errors::pipe_stalled},
        SignalCase{"ASuspendedTerminalAFullFileAndAStalledStandardError", SIGINT, Console::terminal_suspended,
                   Results::file_too_large, Errors::pipe_stalled}),
    [](const testing::TestParamInfo<SignalCase>& param_info) { return std::string(param_info.param.name); });

// A file size limit met by the file's own last words, at several places of the file's 100 held lines: the
// file keeps the whole lines that fit, the console shows those and at most the one date the file could not
// take, then the warning says so, and the run dies by the signal.
TEST_F(ProgramTest, AFileThatFillsInTheLastWordsIsToldAfterTheDateItLacks) {
    struct Case {
        const char* name;
        rlim_t limit;
        std::size_t kept;  // the lines the file keeps
    };
    const rlim_t line = monday_1753_file.size();
    const Case cases[] = {
        {"AtALineEnd", 20 * line, 20},
        {"OneCharacterIntoALine", 20 * line + 1, 20},
        {"OneCharacterShortOfALineEnd", 21 * line - 1, 20},
        {"InTheLastLine", 99 * line + 5, 99},
        {"BeyondAllItHolds", 100 * line + 1000, 100},
    };
    const std::string input = mondays_input(dates);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(results_path());
        Pipe console, warnings;
        const int in = open(input_file(input).c_str(), O_RDONLY | O_CLOEXEC);
        const rlim_t limit = c.limit;
        const pid_t child = start(work_dir(), in, console.write_end, warnings.write_end, [limit] {
            setenv("PROGRAM1_TEST_STOP", stop_at_prompt, 1);
            file_size_limit(limit)();
        });
        close(in);
        console.close_write_end();
        warnings.close_write_end();
        ASSERT_TRUE(wait_until(child, stopped, deadline));
        signal_and_continue(child, SIGINT);
        const std::vector<std::string> texts = read_to_end({console.read_end, warnings.read_end}, deadline);
        EXPECT_EQ(wait_for_end(child, deadline), killed_by(SIGINT));
        EXPECT_EQ(results(), mondays_lines(c.kept));
        const bool fails = c.kept < dates_before_the_signal;
        EXPECT_EQ(count_of(texts[0], monday_1753_console), fails ? c.kept + 1 : c.kept) << texts[0];
        EXPECT_TRUE(mondays_console(dates).starts_with(texts[0]));
        EXPECT_EQ(texts[1], fails ? file_too_large : "");
    }
}

// A pipe takes a write of up to PIPE_BUF characters whole or not at all: at the last words, a console pipe
// with room for less than such a piece gets the whole lines of it that fit.
TEST_F(ProgramTest, TheLastWordsGiveAPipeTheWholeLinesThatFit) {
    Pipe console, warnings;
    constexpr std::size_t room = 4000;
    ASSERT_EQ(fcntl(console.write_end, F_SETPIPE_SZ, 4096), 4096);
    const std::string filler(4096 - room, 'x');  // in the pipe's one page, which later writes fill up
    ASSERT_EQ(write(console.write_end, filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    const int in = open(input_file(mondays_input(dates)).c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t child = start(work_dir(), in, console.write_end, warnings.write_end,
                              [] { setenv("PROGRAM1_TEST_STOP", stop_at_prompt, 1); });
    close(in);
    console.close_write_end();
    warnings.close_write_end();
    ASSERT_TRUE(wait_until(child, stopped, deadline));
    signal_and_continue(child, SIGTERM);
    EXPECT_EQ(wait_for_end(child, deadline), killed_by(SIGTERM));  // read only then, so the room stays
    const std::vector<std::string> texts = read_to_end({console.read_end, warnings.read_end}, deadline);
    ASSERT_TRUE(texts[0].starts_with(filler));
    const std::string shown = texts[0].substr(filler.size());
    EXPECT_TRUE(mondays_console(dates).starts_with(shown)) << shown;
    EXPECT_TRUE(shown.ends_with('\n')) << shown;
    EXPECT_LE(shown.size(), room);
    EXPECT_GT(shown.size(), room - (date_prompts + monday_1753_console + continue_question).size()) << shown;
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(results(), mondays_lines(dates_before_the_signal));
}

// A warning that waits for a standard error nobody reads is a wait like any other, in a write or in the
// wait for room of a non-blocking one: one signal ends the run there at once, the console showing only the
// date the file failed at, as it did before the warning.
TEST_F(ProgramTest, AWarningThatWaitsIsEndedAtOnceByASignal) {
    for (const bool non_blocking : {false, true}) {
        SCOPED_TRACE(non_blocking ? "a non-blocking standard error" : "a blocking standard error");
        fs::remove(results_path());
        Pipe console, warnings;
        ASSERT_NO_FATAL_FAILURE(fill_pipe(warnings.write_end));
        if (non_blocking) {
            ASSERT_EQ(fcntl(warnings.write_end, F_SETFL, O_NONBLOCK), 0);
        }
        const int in = open(input_file(mondays_input(50)).c_str(), O_RDONLY | O_CLOEXEC);
        const pid_t child = start(work_dir(), in, console.write_end, warnings.write_end, file_size_limit(10));
        close(in);
        console.close_write_end();
        warnings.close_write_end();
        ASSERT_TRUE(wait_until(
            child,
            [](pid_t process) { return asleep_in(process, "pipe_write") || asleep_in(process, "poll"); },
            deadline));
        kill(child, SIGTERM);
        EXPECT_EQ(wait_for_end(child, deadline), killed_by(SIGTERM));
        const std::string shown = read_to_end({console.read_end}, deadline)[0];
        EXPECT_EQ(count_of(shown, monday_1753_console), 1U) << shown;
        EXPECT_EQ(results(), "");
    }
}

// A loop device over a file, attached while it lasts (only root may attach one).
class LoopDevice {
public:
    explicit LoopDevice(const fs::path& backing) {
        const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        const int file = open(backing.c_str(), O_RDWR | O_CLOEXEC);
        const int number = control == -1 ? -1 : ioctl(control, LOOP_CTL_GET_FREE);
        if (number >= 0 && file != -1) {
            path_ = "/dev/loop" + std::to_string(number);
            device_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
            if (device_ != -1 && ioctl(device_, LOOP_SET_FD, file) != 0) {
                close(device_);
                device_ = -1;
            }
        }
        for (const int descriptor : {file, control}) {
            if (descriptor != -1) {
                close(descriptor);
            }
        }
    }
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;
    ~LoopDevice() {
        if (device_ != -1) {
            (void)ioctl(device_, LOOP_CLR_FD, 0);
            close(device_);
        }
    }

    bool attached() const { return device_ != -1; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int device_ = -1;
};

// What the program's standard output is.
enum class Output {
    pipe_read_end,
    fifo_opened_for_reading,
    block_device_at_an_offset,
    full_socket,
    another_users_full_pipe,
    terminal_master,
    terminal_master_without_waiting,
    device_without_waiting
};

struct OutputCase {
    const char* name;
    Output output;
    std::string warned;  // what standard error says
};

const std::string bad_descriptor_warning =
    "program1: warning: cannot write to standard output: Bad file descriptor; the run goes on without it\n";

class LastWordsOnlyWhereAsked : public ProgramTest, public testing::WithParamInterface<OutputCase> {};
PROGRAM1_NEEDS(LastWordsOnlyWhereAsked, "*/ABlockDeviceAtAnOffset", Need::root);  // a loop device attached
PROGRAM1_NEEDS(LastWordsOnlyWhereAsked, "*/AnotherUsersFullPipe",
               Need::root);  // the program run as another user

TEST_P(LastWordsOnlyWhereAsked, NeverLandAnywhereTheProgramsWritesWouldNot) {
    // The signal comes at the first prompt, before anything was sent: the opening lines and the prompt are
    // the last words.
    const std::string said = opening + month_prompt;
    constexpr off_t offset = off_t{512} * 1024;
    const fs::path backing = work_dir() / "disk";
    std::unique_ptr<LoopDevice> device;
    std::unique_ptr<ProgramCopy> program_for_another_user;
    Pipe pipe;
    int output = -1;
    int own_reader = pipe.read_end;  // reads what was put into what the program was given to read from
    int slave = -1;                  // a terminal master's other side, which gets what the master is given
    int master = -1;                 // kept open here: the slave loses its input once the master closes
    bool as_another_user = false;
    switch (GetParam().output) {
        case Output::pipe_read_end:
            output = dup(pipe.read_end);
            break;
        case Output::fifo_opened_for_reading: {
            const fs::path fifo = work_dir() / "fifo";
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            own_reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            output = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            break;
        }
        case Output::block_device_at_an_offset:
            write_file(backing, "");
            fs::resize_file(backing, 2 * offset);
            device = std::make_unique<LoopDevice>(backing);
            if (!device->attached()) {
                GTEST_SKIP() << "no loop device can be attached here";
            }
            output = open(device->path().c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_EQ(lseek(output, offset, SEEK_SET), offset);
            break;
        case Output::full_socket: {
            int ends[2];
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
            output = ends[0];
            own_reader = ends[1];  // never read: the socket stays full
            ASSERT_NO_FATAL_FAILURE(fill_pipe(output));
            break;
        }
        case Output::another_users_full_pipe:
            program_for_another_user = std::make_unique<ProgramCopy>();
            ASSERT_TRUE(program_for_another_user->made());
            ASSERT_EQ(chmod(work_dir().c_str(), 0777), 0);
            output = dup(pipe.write_end);  // root's pipe, which the other user may not reopen
            ASSERT_NO_FATAL_FAILURE(fill_pipe(output));
            as_another_user = true;
            break;
        case Output::terminal_master:
        case Output::terminal_master_without_waiting: {
            ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
            output = dup(master);
            termios mode{};
            ASSERT_EQ(tcgetattr(slave, &mode), 0);
            cfmakeraw(&mode);  // what the master is given reaches the slave as it is
            ASSERT_EQ(tcsetattr(slave, TCSANOW, &mode), 0);
            if (GetParam().output == Output::terminal_master_without_waiting) {
                ASSERT_EQ(fcntl(master, F_SETFL, O_NONBLOCK), 0);
            }
            own_reader = slave;
            break;
        }
        case Output::device_without_waiting:
            // A character device without an offset whose every write fails (no FUSE file system is
            // mounted through this description).
            output = open("/dev/fuse", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (output == -1) {
                GTEST_SKIP() << "cannot open /dev/fuse here: " << std::strerror(errno);
            }
            break;
    }
    ASSERT_NE(output, -1);
    ASSERT_EQ(fcntl(own_reader, F_SETFL, O_NONBLOCK), 0);
    Pipe warnings;
    const int input = open(input_file(mondays_input(1)).c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t child = start(work_dir(), input, output, warnings.write_end, [as_another_user] {
        setenv("PROGRAM1_TEST_STOP", "at-prompt:1", 1);
        if (as_another_user && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(125);
        }
    });
    close(input);
    close(output);
    warnings.close_write_end();
    ASSERT_TRUE(wait_until(child, stopped, deadline));
    signal_and_continue(child, SIGTERM);
    EXPECT_EQ(wait_for_end(child, deadline), killed_by(SIGTERM)) << "one signal ends the run";
    EXPECT_EQ(read_to_end({warnings.read_end}, deadline)[0], GetParam().warned);

    switch (GetParam().output) {
        case Output::block_device_at_an_offset: {
            // All of it where the program's next write would have gone, nothing anywhere else.
            const std::string written = read_file(device->path()).substr(0, 2 * offset);
            EXPECT_EQ(written.substr(offset, said.size()), said);
            EXPECT_EQ(written.find_first_not_of('\0'), static_cast<std::size_t>(offset));
            EXPECT_EQ(written.find_first_not_of('\0', offset + said.size()), std::string::npos);
            break;
        }
        case Output::terminal_master_without_waiting: {
            // Through the master itself, which never waits: where the program's own writes go, not to a
            // pseudo-terminal of its own.
            std::string shown;
            EXPECT_TRUE(read_at_least(slave, shown, said.size(), deadline)) << shown;
            EXPECT_EQ(shown, said);
            break;
        }
        case Output::pipe_read_end:
        case Output::fifo_opened_for_reading: {
            // Nothing, as every write to it fails; the failure is told.
            char pushed[256];
            EXPECT_LE(read(own_reader, pushed, sizeof pushed), 0)
                << "the console text went into the input side";
            break;
        }
        case Output::terminal_master: {
            char shown[256];
            EXPECT_LE(read(slave, shown, sizeof shown), 0) << "a write that may wait was made";
            break;
        }
        case Output::full_socket:
        case Output::another_users_full_pipe:
        case Output::device_without_waiting:
            break;
    }
    for (const int descriptor : {own_reader == pipe.read_end ? -1 : own_reader, master}) {
        if (descriptor != -1) {
            close(descriptor);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LastWordsOnlyWhereAsked,
    testing::Values(
        OutputCase{"ThePipesReadEnd", Output::pipe_read_end, bad_descriptor_warning},
        OutputCase{"AFifoOpenedForReading", Output::fifo_opened_for_reading, bad_descriptor_warning},
        OutputCase{"ABlockDeviceAtAnOffset", Output::block_device_at_an_offset, ""},
        // What would wait is dropped, and dropping it is no failure to tell.
        OutputCase{"AFullSocket", Output::full_socket, ""},
        OutputCase{"AnotherUsersFullPipe", Output::another_users_full_pipe, ""},
        OutputCase{"ATerminalMaster", Output::terminal_master, ""},
        OutputCase{"ATerminalMasterThatNeverWaits", Output::terminal_master_without_waiting, ""},
        OutputCase{
            "ADeviceThatNeverWaitsAndFailsItsWrites", Output::device_without_waiting,
            "program1: warning: cannot write to standard output: Operation not permitted; the run goes "
            "on without it\n"}),
    [](const testing::TestParamInfo<OutputCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
