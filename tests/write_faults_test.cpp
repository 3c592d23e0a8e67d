// Runs the built program against the faults a POSIX system can put in the way of its writes and reads:
// a full disk, a file size limit, a FIFO, a console reader that goes away, missing standard descriptors,
// input that is not there yet. The results file must only ever hold whole lines, and the run must end
// with its summary and exit status 0.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "program_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace texts;
using namespace posix_program;

// Both file size tests expect this one warning, however many lines fail after the first; "File too
// large" is the system's text for EFBIG.
const std::string file_too_large =
    "program1: warning: cannot write to morvinta.txt: File too large; results are shown on the console "
    "only\n";

// Adds nothing to ProgramTest; it gives these tests a suite name of their own and is the base of
// Links below.
class WriteFaults : public ProgramTest {};

// At 48 bytes a line, a limit of 120 leaves room for 24 bytes of the third line, so its write can
// be taken in part and that part has to be cut off again. The second run, without a limit, appends
// to the same file and would show a leftover fragment in front of its own first line.
TEST_F(WriteFaults, AFileSizeLimitInTheMiddleOfALineLeavesOnlyWholeLines) {
    // Two whole lines take 96 bytes; the third would end at 144.
    const Outcome limited = run_program(mondays_input(3), file_size_limit(120));
    EXPECT_EQ(limited.ending, exited(0));
    EXPECT_EQ(limited.console, mondays_console(3));
    EXPECT_EQ(limited.warnings, file_too_large);
    // Keeps just the two lines of mondays_file(2) and drops what follows them: after the failed
    // write, no summary is expected in the file either.
    const std::string two_lines = mondays_file(2).substr(0, 2 * monday_1753_file.size());
    EXPECT_EQ(results(), two_lines);

    const Outcome unlimited = run_program(mondays_input(1));
    EXPECT_EQ(unlimited.ending, exited(0));
    EXPECT_EQ(results(), two_lines + mondays_file(1));
}

// The limit is the exact size of the earlier results, so not one byte of the new line fits.
// Cutting back must stop at the size the file had when the run began and must not reach into the
// earlier run's lines.
TEST_F(WriteFaults, AFileAlreadyAtTheSizeLimitIsLeftAsItWas) {
    const std::string earlier = mondays_file(1);
    write_file(results_path(), earlier);
    const Outcome limited = run_program(mondays_input(1), file_size_limit(earlier.size()));
    EXPECT_EQ(limited.ending, exited(0));
    EXPECT_EQ(limited.console, mondays_console(1));
    EXPECT_EQ(limited.warnings, file_too_large);
    EXPECT_EQ(results(), earlier);
}

// Each case puts something at the results path that takes no lines. Two dates are answered so that
// a warning repeated for each line would show. The warnings differ by where the fault is met:
// /dev/full opens and then refuses its writes, while a FIFO without a reader already refuses a
// write-only open that does not wait.
TEST_F(WriteFaults, AFileThatTakesNoLinesIsToldOnceAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> put_in_place;
        std::string warning;
    };
    const Case cases[] = {
        // (A relative link: qemu's -L, under which the ARM builds are tested, maps "/" into its own tree.)
        {"full disk",
         [](const fs::path& path) {
             // From a results file in /tmp/run, for example, the link's target becomes
             // ../../dev/full.
             fs::create_symlink(fs::path("/dev/full").lexically_relative(path.parent_path()), path);
         },
         "program1: warning: cannot write to morvinta.txt: No space left on device; results are shown on the "
         "console "
         "only\n"},
        {"FIFO without a reader", [](const fs::path& path) { mkfifo(path.c_str(), 0600); },
         "program1: warning: cannot open morvinta.txt for appending: No such device or address; "
         "results are shown on the console only\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link or FIFO of the case before, not what a link points to; on the first
        // pass there is nothing to remove, which is no error.
        fs::remove(results_path());
        c.put_in_place(results_path());
        const Outcome outcome = run_program(mondays_input(2));  // ends in time: the open does not wait
        EXPECT_EQ(outcome.ending, exited(0));
        EXPECT_EQ(outcome.console, mondays_console(2));
        EXPECT_EQ(outcome.warnings, c.warning);
    }
}

// The reader has to be there before the program starts, or the open would be refused as in the
// test above. The two lines are read only after the program has ended: they wait in the FIFO's
// buffer for as long as the reading end is open.
TEST_F(WriteFaults, AFifoWithAReaderGetsEveryLine) {
    const int reader = results_fifo_reader();
    ASSERT_NE(reader, -1);
    const Outcome with_reader = run_program(mondays_input(2));
    EXPECT_EQ(with_reader.ending, exited(0));
    EXPECT_EQ(with_reader.console, mondays_console(2));
    EXPECT_EQ(with_reader.warnings, "");
    EXPECT_EQ(read_to_end({reader}, deadline)[0], mondays_file(2));
    close(reader);
}

TEST_F(WriteFaults, AConsoleReaderThatQuitsEarlyLosesNoResults) {
    PipedRun run(work_dir(), input_file(mondays_input(300)));
    std::string first_lines;
    // The opening must have come through before the reading end is closed, so that the program
    // meets a reader that was there and then left, not one that was missing from the start.
    EXPECT_NE(read_until(run.console.read_end, first_lines, opening, 0, deadline), std::string::npos);
    run.console.close_read_end();
    // Reads until the program has closed its standard error, and so before waiting for its end: a
    // program blocked on an unread pipe could not finish.
    const std::string warned = read_to_end({run.warnings.read_end}, deadline)[0];

    EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
    EXPECT_EQ(results(), mondays_file(300));
    EXPECT_EQ(warned, "");  // a reader that has gone wants no more, and is not warned about
}

TEST_F(WriteFaults, AFullConsoleStillKeepsTheResults) {
    // The function passed here runs in the new process before the program does, so the dup2
    // replaces the program's standard output and leaves the test's own alone. The console text
    // then reaches no pipe, which is why it is not checked.
    const Outcome full = run_program(mondays_input(1), [] {
        const int full_device = open("/dev/full", O_WRONLY);
        dup2(full_device, 1);
    });
    EXPECT_EQ(full.ending, exited(0));
    EXPECT_EQ(full.warnings,
              "program1: warning: cannot write to standard output: No space left on device; the run goes on "
              "without it\n");
    EXPECT_EQ(results(), mondays_file(1));
}

// An open takes the lowest free descriptor. With descriptor 2 closed, the results file could
// become standard error, and the warning about the full console would land among the results.
TEST_F(WriteFaults, AFullConsoleWithoutStandardErrorPutsNoWarningInTheResults) {
    // Through a link into a directory, so that the lowest free descriptor when the file is opened would be
    // standard error's, were it left closed.
    fs::create_directory(work_dir() / "kept");
    // The target is relative to the link's own directory and does not exist yet; the program
    // creates it through the link.
    fs::create_symlink("kept/results", results_path());
    const Outcome full = run_program(mondays_input(1), [] {
        const int full_device = open("/dev/full", O_WRONLY);
        dup2(full_device, 1);
        // Closed only after /dev/full is open: the other way round, that open would itself take
        // descriptor 2 and standard error would not be missing.
        close(2);
    });
    EXPECT_EQ(full.ending, exited(0));
    EXPECT_EQ(read_file(work_dir() / "kept" / "results"), mondays_file(1));
}

// A write to a full non-blocking pipe fails with EAGAIN instead of waiting. The program must
// neither drop the text nor warn, but sleep until there is room. The 2000 answers have to produce
// more console text than a pipe holds, or the full state waited for below would not come about.
TEST_F(WriteFaults, ANonBlockingConsoleReadLateGetsEveryLine) {
    Pipe console, warnings;
    ASSERT_EQ(fcntl(console.write_end, F_SETFL, O_NONBLOCK), 0);  // shared with the program
    const pid_t child = start(work_dir(), open(input_file(mondays_input(2000)).c_str(), O_RDONLY | O_CLOEXEC),
                              console.write_end, warnings.write_end);
    console.close_write_end();
    warnings.close_write_end();
    // A Linux pipe holds 65536 bytes by default, but a write that does not fit can leave the last
    // part unused, so 60000 unread bytes count as full. State 'S' is a sleeping process; one that
    // kept retrying its write would be seen running.
    const auto console_full_and_asleep = [&console](pid_t process) {
        int unread = 0;
        return ioctl(console.read_end, FIONREAD, &unread) == 0 && unread >= 60000 &&
               process_state(process) == 'S';
    };
    ASSERT_TRUE(wait_until(child, console_full_and_asleep, deadline));
    // Both pipes are read together, so that the program cannot block on the one while the test
    // waits for the end of the other.
    const std::vector<std::string> texts = read_to_end({console.read_end, warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(child, deadline), exited(0));
    EXPECT_EQ(texts[0], mondays_console(2000));
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(results(), mondays_file(2000));
}

// A FIFO opened for both reading and writing would open without a reader, but it would also count
// as one and release the waiting writer, whose text would then be lost. The program has to be
// refused instead, with the writer still asleep.
TEST_F(WriteFaults, AFifoWithAWriterWaitingInItsOpenIsToldAndTheWriterStillWaits) {
    ASSERT_EQ(mkfifo(results_path().c_str(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        const int fifo = open(results_path().c_str(), O_WRONLY);  // waits for a reader
        _exit(write(fifo, "planted\n", 8) == 8 ? 0 : 1);
    }
    // Ends and reaps the writer on every way out of the test, a failed ASSERT included; otherwise
    // it would stay blocked in its open after the test.
    const struct Reaped {
        pid_t process;
        ~Reaped() {
            kill(process, SIGKILL);
            waitpid(process, nullptr, 0);
        }
    } reaped{writer};
    // wait_for_partner is the Linux kernel function in which the open of a FIFO sleeps until the
    // other end is opened.
    const auto waits_in_its_open = [](pid_t process) { return asleep_in(process, "wait_for_partner"); };
    ASSERT_TRUE(wait_until(writer, waits_in_its_open, deadline));
    const Outcome outcome = run_program(mondays_input(1));
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.console, mondays_console(1));
    EXPECT_EQ(outcome.warnings,
              "program1: warning: cannot open morvinta.txt for appending: No such device or address; results "
              "are shown on the console only\n");
    EXPECT_TRUE(waits_in_its_open(writer)) << "the program let the writer go";
}

PROGRAM1_NEEDS(WriteFaults, "AFileThatMayBeWrittenButNotReadIsAppendedToByItsOwner",
               Need::root);  // another user
// Mode 0200 lets the owner write but not read, so an open that also asks for reading would fail.
// The program has to run as that owner, since root passes over the permission bits and would prove
// nothing.
TEST_F(WriteFaults, AFileThatMayBeWrittenButNotReadIsAppendedToByItsOwner) {
    constexpr uid_t owner = 65534;
    const ProgramCopy program_for_the_owner;
    ASSERT_TRUE(program_for_the_owner.made());
    // Lets the other user enter the directory but not create files in it, so the results file must
    // already exist.
    ASSERT_EQ(chmod(work_dir().c_str(), 0755), 0);
    write_file(results_path(), mondays_file(1));
    ASSERT_EQ(chown(results_path().c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(results_path().c_str(), 0200), 0);
    const Outcome outcome = run_program(mondays_input(1), [] {
        // The group goes first: once setuid has given up root, setgid would be refused. Status 125
        // makes a failed switch show up as a wrong ending instead of a run that passes as root.
        if (setgid(owner) != 0 || setuid(owner) != 0) {
            _exit(125);
        }
    });
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.warnings, "");
    EXPECT_EQ(results(), mondays_file(1) + mondays_file(1));
}

// One way of laying links at the results path. `make` gets that path and the path of the file the
// links may lead to, which does not exist yet.
struct LinkCase {
    const char* name;
    std::function<void(const fs::path& results, const fs::path& target)> make;
    bool followed;  // otherwise refused as a loop
    // Found by GoogleTest through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

// A chain of `count` links from `results` to `target`, each relative to its place.
void link_chain(const fs::path& results, const fs::path& target, int count) {
    // `from` is the place where the next link goes. With a count of 3 the loop runs twice and
    // makes results -> link-1 and link-1 -> link-2, and the line after it makes link-2 -> target.
    // With a count of 1 the loop is skipped and results points straight to target.
    fs::path from = results;
    for (int i = 1; i < count; ++i) {
        const fs::path next = results.parent_path() / ("link-" + std::to_string(i));
        fs::create_symlink(next.filename(), from);
        from = next;
    }
    fs::create_symlink(target.filename(), from);
}

class Links : public WriteFaults, public testing::WithParamInterface<LinkCase> {};

// Linux follows at most 40 symbolic links while resolving one path and fails with ELOOP beyond
// that, hence the cases with 40 and 41 links. A program that follows links by itself has to stop
// at the same count.
TEST_P(Links, AreFollowedUpToTheKernelsLimitAndNoFurther) {
    const LinkCase& c = GetParam();
    // The case is chosen by its name, so a new case with an absolute target must have a name that
    // starts with "Absolute" to be skipped under the emulator.
    if (!std::string_view(PROGRAM1_EMULATOR).empty() && std::string_view(c.name).starts_with("Absolute")) {
        GTEST_SKIP() << "qemu's -L maps absolute paths into its own tree";
    }
    const fs::path target = work_dir() / "target";
    c.make(results_path(), target);
    const Outcome outcome = run_program(mondays_input(1));
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.console, mondays_console(1));
    if (c.followed) {
        EXPECT_EQ(outcome.warnings, "");
        EXPECT_EQ(read_file(target), mondays_file(1));
    } else {
        EXPECT_EQ(
            outcome.warnings,
            "program1: warning: cannot open morvinta.txt for appending: Too many levels of symbolic links; "
            "results are shown on the console only\n");
        // A refused chain must not leave an empty target behind.
        EXPECT_FALSE(fs::exists(target));
    }
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Links,
    testing::Values(
        LinkCase{"LinkToItself", [](auto results, auto) { fs::create_symlink(results.filename(), results); },
                 false},
        LinkCase{"TwoLinksInALoop",
                 [](auto results, auto) {
                     fs::create_symlink("other", results);
                     fs::create_symlink(results.filename(), results.parent_path() / "other");
                 },
                 false},
        LinkCase{"FortyLinks", [](auto results, auto target) { link_chain(results, target, 40); }, true},
        LinkCase{"FortyOneLinks", [](auto results, auto target) { link_chain(results, target, 41); }, false},
        LinkCase{"AbsoluteTarget", [](auto results, auto target) { fs::create_symlink(target, results); },
                 true}),
    [](const testing::TestParamInfo<LinkCase>& param_info) { return std::string(param_info.param.name); });

// An empty non-blocking pipe answers a read with EAGAIN, which must not be taken for the end of
// the input. The prompt is awaited before anything is written, so the program gets to its first
// question while the pipe is still empty.
TEST_F(WriteFaults, InputThatIsNotThereYetIsWaitedFor) {
    Pipe input;
    ASSERT_EQ(fcntl(input.read_end, F_SETFL, O_NONBLOCK), 0);
    Pipe console, warnings;
    const pid_t child = start_on(work_dir(), input, console, warnings);
    std::string shown;
    ASSERT_NE(read_until(console.read_end, shown, month_prompt, 0, deadline), std::string::npos);
    const std::string typed = mondays_input(2);
    ASSERT_EQ(write(input.write_end, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // Taken as it comes, while the typist's end is still open: the wait is for something to read.
    EXPECT_NE(read_until(console.read_end, shown, monday_1753_console, 0, deadline), std::string::npos);
    // Only now does the input end; closed earlier, the line seen above could have been set free by
    // the end of the input and not by the answers themselves.
    input.close_write_end();
    const std::vector<std::string> texts = read_to_end({console.read_end, warnings.read_end}, deadline);

    EXPECT_EQ(wait_for_end(child, deadline), exited(0));
    // `shown` has what was read while waiting and texts[0] what came after it; only joined are
    // they the whole console text.
    EXPECT_EQ(shown + texts[0], mondays_console(2));
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(results(), mondays_file(2));
}

// A results file that is a terminal may take part of a write: when the write is cut short (the program
// stopped and continued while the terminal had no room, as Ctrl-Z and fg do), the rest is given to it too.
TEST_F(WriteFaults, ATerminalAsTheResultsFileGetsTheRestOfAWriteItTookPartOf) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios mode{};
    ASSERT_EQ(tcgetattr(slave, &mode), 0);
    // In raw mode the terminal passes bytes on unchanged; otherwise its output processing would
    // turn each "\n" into "\r\n" and the text would not match.
    cfmakeraw(&mode);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &mode), 0);
    // A relative link, which qemu's -L leaves as it is (it maps absolute paths into its own tree).
    fs::create_symlink(fs::relative(ptsname(master), work_dir()), results_path());
    // 3000 lines of 48 bytes are 144000 bytes, meant to be far more than the terminal takes in
    // while nobody reads the master side.
    constexpr int count = 3000;
    PipedRun run(work_dir(), input_file(mondays_input(count)));
    close(slave);  // the terminal ends when the program does
    // The terminal has no more room: the program waits in a write that has taken part of what it gave.
    ASSERT_TRUE(wait_until(
        run.child,
        [](pid_t process) { return asleep_in(process, "wait_woken") || asleep_in(process, "n_tty_write"); },
        deadline));
    // The stop and the continue interrupt the sleeping write, which then returns the count of
    // bytes taken so far. The stop must have taken effect before SIGCONT is sent, because SIGCONT
    // discards a stop that is still pending.
    kill(run.child, SIGSTOP);
    ASSERT_TRUE(wait_until(run.child, stopped, deadline));
    kill(run.child, SIGCONT);
    // All three are read together, since the program writes to both the terminal and the console
    // and would block on whichever was left unread.
    const std::vector<std::string> texts =
        read_to_end({master, run.console.read_end, run.warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
    EXPECT_EQ(texts[0], mondays_file(count));
    EXPECT_EQ(texts[1], mondays_console(count));
    EXPECT_EQ(texts[2], "");
    close(master);
}

// With --help and --version the output is all the program is asked for, so a failed write ends it
// with status 1, whereas a run goes on without its console and ends with 0.
TEST_F(WriteFaults, HelpOrVersionThatCannotBeWrittenIsAWriteError) {
    struct Case {
        const char* name;
        std::function<void()> output;
        std::string reason;
    };
    const Case cases[] = {
        {"a full disk", [] { dup2(open("/dev/full", O_WRONLY), 1); }, "No space left on device"},
        {"a closed output", [] { close(1); }, "Bad file descriptor"},
        {"a pipe whose reader has gone",
         [] {
             // The reading end is closed before the program starts, so its first write meets
             // EPIPE. Unlike a reader who quits during a run, this one is told. SIGPIPE must not
             // end the program, or there would be neither message nor status 1.
             int ends[2];
             if (pipe(ends) == 0) {
                 close(ends[0]);
                 dup2(ends[1], 1);
             }
         },
         "Broken pipe"},
    };
    for (const char* option : {"--help", "--version"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(option) + " to " + c.name);
            Pipe warnings;
            const pid_t child = start(work_dir(), -1, -1, warnings.write_end, c.output, {}, {option});
            warnings.close_write_end();
            EXPECT_EQ(read_to_end({warnings.read_end}, deadline)[0],
                      "program1: write error: " + c.reason + "\n");
            EXPECT_EQ(wait_for_end(child, deadline), exited(1));
        }
    }
    EXPECT_FALSE(fs::exists(results_path()));
}

// The message about the misspelt option goes to a pipe nobody reads. Neither SIGPIPE nor the
// failed write may change the status from 2.
TEST_F(WriteFaults, ARefusalWhoseReaderHasGoneIsStillARefusal) {
    Pipe warnings;
    warnings.close_read_end();
    const pid_t child = start(work_dir(), -1, -1, warnings.write_end, [] {}, {}, {"--hlep"});
    warnings.close_write_end();
    EXPECT_EQ(wait_for_end(child, deadline), exited(2));
    EXPECT_FALSE(fs::exists(results_path()));
}

TEST_F(WriteFaults, AByteOrderMarkSplitAcrossReadsIsStillSkipped) {
    Pipe input, console, warnings;
    const pid_t child = start_on(work_dir(), input, console, warnings);
    ASSERT_EQ(write(input.write_end, "\xEF", 1), 1);
    // Holds once the pipe is empty and the program is back waiting to read, which proves that the
    // first byte was taken by a read of its own. Written sooner, the rest could join it in one
    // read and the split would go untested.
    const auto took_it_and_waits = [&input](pid_t process) {
        int unread = -1;
        return ioctl(input.write_end, FIONREAD, &unread) == 0 && unread == 0 && waits_to_read(process);
    };
    ASSERT_TRUE(wait_until(child, took_it_and_waits, deadline));
    const std::string rest = "\xBB\xBF" + mondays_input(1);
    ASSERT_EQ(write(input.write_end, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    input.close_write_end();
    EXPECT_EQ(read_to_end({console.read_end}, deadline)[0], mondays_console(1));
    EXPECT_EQ(wait_for_end(child, deadline), exited(0));
}

// With standard output closed, the results file could be given descriptor 1 and the console text
// would be written into it. The sets cover that alone, together with standard error, and together
// with standard input.
TEST_F(WriteFaults, StartedWithoutStandardStreamsKeepsTheResultsFileToResults) {
    const std::vector<std::vector<int>> closed_sets = {{1}, {1, 2}, {0, 1}};
    for (const std::vector<int>& closed_descriptors : closed_sets) {
        SCOPED_TRACE(testing::PrintToString(closed_descriptors));
        fs::remove(results_path());
        const Outcome closed = run_program(mondays_input(2), [&closed_descriptors] {
            for (const int descriptor : closed_descriptors) {
                close(descriptor);
            }
        });
        EXPECT_EQ(closed.ending, exited(0));
        // Without standard input there are no answers, so only the summary of an empty run is
        // expected. The check looks at the first element alone, so a set that contains 0 must list
        // it first.
        EXPECT_EQ(results(), closed_descriptors.front() == 0 ? summary(0) : mondays_file(2));
    }
}

// Opening a directory for reading succeeds and only the reads fail, with EISDIR. The program asks
// its first question, warns once, and then closes as it does when the input ends there.
TEST_F(WriteFaults, AnswersThatCannotBeReadAreToldAndEndTheInput) {
    // A directory as standard input (`program1 < /`): every read of it fails.
    Pipe console, warnings;
    const pid_t child = start(work_dir(), open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), console.write_end,
                              warnings.write_end);
    console.close_write_end();
    warnings.close_write_end();
    const std::vector<std::string> texts = read_to_end({console.read_end, warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(child, deadline), exited(0));
    EXPECT_EQ(texts[0], opening + month_prompt + "\n" + closing(0) + "\n");
    EXPECT_EQ(
        texts[1],
        "program1: warning: cannot read standard input: Is a directory; taken as the end of the input\n");
    EXPECT_EQ(results(), summary(0));
}

TEST_F(WriteFaults, ANonBlockingConsoleThatIsFullWhenTheInputEndsIsWaitedForAsleep) {
    Pipe input, console, warnings;
    ASSERT_NO_FATAL_FAILURE(fill_pipe(console.write_end));
    ASSERT_EQ(fcntl(console.write_end, F_SETFL, O_NONBLOCK), 0);  // shared with the program
    const pid_t child = start_on(work_dir(), input, console, warnings);
    // Its first write meets a full console that does not wait: it must wait for room in poll, not spin.
    ASSERT_TRUE(wait_until(
        child, [](pid_t process) { return asleep_in(process, "poll"); }, deadline));
    // The input ends while the program is still held up at its first write, so once there is room
    // its first read finds the end at once.
    input.close_write_end();
    const std::vector<std::string> texts = read_to_end({console.read_end, warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(child, deadline), exited(0));
    const std::string& shown = texts[0];
    // Skips the x's that filled the pipe beforehand. If nothing else came, the search gives npos,
    // for which substr would throw; the smaller of the two is then the size, and the comparison
    // fails on an empty string instead.
    EXPECT_EQ(shown.substr(std::min(shown.find_first_not_of('x'), shown.size())),
              opening + month_prompt + "\n" + closing(0) + "\n");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(results(), summary(0));
}

}  // namespace
