// Runs the built program against the faults a POSIX system can put in the way of its writes and reads:
// a full disk, a file size limit, a FIFO, a console reader that goes away, missing standard descriptors,
// input that is not there yet. The results file must only ever hold whole lines, and the run must end
// with its summary and exit status 0.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

const std::string file_too_large =
    "program1: warning: cannot write to morvinta.txt: File too large; results are shown on the console "
    "only\n";

// Returns: what limits the program's files to `size` bytes, in the child before it starts.
std::function<void()> file_size_limit(rlim_t size) {
    return [size] {
        const rlimit limit{size, size};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

class WriteFaults : public ProgramTest {};

TEST_F(WriteFaults, AFileSizeLimitInTheMiddleOfALineLeavesOnlyWholeLines) {
    // Two whole lines take 96 bytes; the third would end at 144.
    const Outcome limited = run_program(mondays_input(3), file_size_limit(120));
    EXPECT_EQ(limited.ending, exited(0));
    EXPECT_EQ(limited.console, mondays_console(3));
    EXPECT_EQ(limited.warnings, file_too_large);
    const std::string two_lines = mondays_file(2).substr(0, 2 * monday_1753_file.size());
    EXPECT_EQ(results(), two_lines);

    const Outcome unlimited = run_program(mondays_input(1));
    EXPECT_EQ(unlimited.ending, exited(0));
    EXPECT_EQ(results(), two_lines + mondays_file(1));
}

TEST_F(WriteFaults, AFileAlreadyAtTheSizeLimitIsLeftAsItWas) {
    const std::string earlier = mondays_file(1);
    write_file(results_path(), earlier);
    const Outcome limited = run_program(mondays_input(1), file_size_limit(earlier.size()));
    EXPECT_EQ(limited.ending, exited(0));
    EXPECT_EQ(limited.console, mondays_console(1));
    EXPECT_EQ(limited.warnings, file_too_large);
    EXPECT_EQ(results(), earlier);
}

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
        fs::remove(results_path());
        c.put_in_place(results_path());
        const Outcome outcome = run_program(mondays_input(2));  // ends in time: the open does not wait
        EXPECT_EQ(outcome.ending, exited(0));
        EXPECT_EQ(outcome.console, mondays_console(2));
        EXPECT_EQ(outcome.warnings, c.warning);
    }
}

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
    EXPECT_NE(read_until(run.console.read_end, first_lines, opening, 0, deadline), std::string::npos);
    run.console.close_read_end();
    const std::string warned = read_to_end({run.warnings.read_end}, deadline)[0];

    EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
    EXPECT_EQ(results(), mondays_file(300));
    EXPECT_LE(line_count(warned), 1u) << warned;
}

TEST_F(WriteFaults, AFullConsoleStillKeepsTheResults) {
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

TEST_F(WriteFaults, AFullConsoleWithoutStandardErrorPutsNoWarningInTheResults) {
    const Outcome full = run_program(mondays_input(1), [] {
        const int full_device = open("/dev/full", O_WRONLY);
        dup2(full_device, 1);
        close(2);
    });
    EXPECT_EQ(full.ending, exited(0));
    EXPECT_EQ(results(), mondays_file(1));
}

TEST_F(WriteFaults, InputThatIsNotThereYetIsWaitedFor) {
    Pipe input;
    ASSERT_EQ(fcntl(input.read_end, F_SETFL, O_NONBLOCK), 0);
    Pipe console, warnings;
    const pid_t child = start(work_dir(), input.read_end, console.write_end, warnings.write_end);
    input.close_read_end();
    console.close_write_end();
    warnings.close_write_end();
    std::string shown;
    ASSERT_NE(read_until(console.read_end, shown, month_prompt, 0, deadline), std::string::npos);
    const std::string typed = mondays_input(2);
    ASSERT_EQ(write(input.write_end, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    input.close_write_end();
    const std::vector<std::string> texts = read_to_end({console.read_end, warnings.read_end}, deadline);

    EXPECT_EQ(wait_for_end(child, deadline), exited(0));
    EXPECT_EQ(shown + texts[0], mondays_console(2));
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(results(), mondays_file(2));
}

TEST_F(WriteFaults, HelpOrVersionThatCannotBeWrittenIsAWriteError) {
    struct Case {
        const char* name;
        std::function<void()> output;
        std::string reason;
    };
    const Case cases[] = {
        {"a full disk", [] { dup2(open("/dev/full", O_WRONLY), 1); }, "No space left on device"},
        {"a closed output", [] { close(1); }, "Bad file descriptor"},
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

TEST_F(WriteFaults, AByteOrderMarkSplitAcrossReadsIsStillSkipped) {
    Pipe input, console, warnings;
    const pid_t child = start(work_dir(), input.read_end, console.write_end, warnings.write_end);
    input.close_read_end();
    console.close_write_end();
    warnings.close_write_end();
    ASSERT_EQ(write(input.write_end, "\xEF", 1), 1);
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
        EXPECT_EQ(results(), closed_descriptors.front() == 0 ? summary(0) : mondays_file(2));
    }
}

}  // namespace
