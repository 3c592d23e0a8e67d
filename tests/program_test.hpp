#pragma once

// The one fixture of the tests that start the built program, on every platform: a scratch working
// directory, one deadline for the whole test, and runs of the program on an input with its console and
// warnings collected. Where the platforms differ is the runner beneath (posix_program.hpp and
// windows_program.hpp), chosen here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "deadline.hpp"
#include "program_outcome.hpp"
#include "scratch_directory.hpp"

#ifdef _WIN32
#include "windows_program.hpp"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <functional>

#include "needs.hpp"
#include "posix_program.hpp"

// Returns: `text` with its line ends as the platform's text files and consoles have them: as it is.
inline std::string as_text(std::string_view text) {
    return std::string(text);
}
#endif

// How the program's help names its manual on this platform.
#ifdef _WIN32
inline constexpr std::string_view the_manual = "README.md, in the folder that holds the program's bin folder";
#else
inline constexpr std::string_view the_manual =
    "man program1 once installed; in its sources, man -l doc/program1.1";
#endif

// Sets or removes an environment variable of this process, which the programs it starts inherit.
inline void set_environment(const char* name, bool set) {
#ifdef _WIN32
    _putenv_s(name, set ? "1" : "");
#else
    if (set) {
        setenv(name, "1", 1);
    } else {
        unsetenv(name);
    }
#endif
}

class ProgramTest : public testing::Test {
protected:
    // Skips the test where the machine lacks what it is declared to need (PROGRAM1_NEEDS, POSIX systems);
    // a fixture derived from this one returns from its own SetUp then (IsSkipped()).
    void SetUp() override {
#ifndef _WIN32
        skip_unless_needs_met();
        if (IsSkipped()) {
            return;
        }
        signal(SIGPIPE, SIG_IGN);  // a program that ended early must fail this test, not end it
#endif
        ASSERT_FALSE(scratch_.path().empty());
    }

    // A test that failed half-way leaves no program running, nor one stopped at a seam.
    void TearDown() override {
#ifndef _WIN32
        posix_program::end_unreaped();
#endif
    }

    std::filesystem::path work_dir() const {
        return scratch_.path();
    }
    std::filesystem::path results_path() const {
        return work_dir() / "morvinta.txt";
    }
    std::string results() const {
        return read_file(results_path());
    }

    // Returns: a fresh file in the working directory that holds `input`.
    std::filesystem::path input_file(const std::string& input) {
        std::filesystem::path path = work_dir() / ("input-" + std::to_string(inputs_++));
        write_file(path, input);
        return path;
    }

    // Runs the program on `input` with `arguments` (words separated by blanks), its console and warnings
    // collected.
    Outcome run_program(const std::string& input, const std::string& arguments = "") {
        const std::filesystem::path input_path = input_file(input);
#ifdef _WIN32
        const std::filesystem::path console = work_dir() / ("console-" + std::to_string(inputs_));
        const std::filesystem::path warnings = work_dir() / ("warnings-" + std::to_string(inputs_));
        const int status = run_redirected(std::filesystem::absolute(PROGRAM1_PATH), arguments, work_dir(),
                                          input_path, console, warnings, deadline);
        return {read_file(console), read_file(warnings), exited(status)};
#else
        std::vector<std::string> words;
        std::istringstream split(arguments);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        return posix_program::run_on_file(
            work_dir(), input_path, deadline, [] {}, {}, words);
#endif
    }

#ifndef _WIN32
    // Runs the program on `input` with `in_child` run in the child just before it starts.
    Outcome run_program(const std::string& input, const std::function<void()>& in_child) {
        return posix_program::run_on_file(work_dir(), input_file(input), deadline, in_child);
    }

    // Returns: the reading end of a FIFO made in place of the results file, which takes nothing until the
    // test reads it; -1 when it cannot be made.
    int results_fifo_reader() const {
        if (mkfifo(results_path().c_str(), 0600) != 0) {
            return -1;
        }
        return open(results_path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
#endif

    // Every run of the test must be done by then.
    const Clock::time_point deadline = test_deadline();

private:
    ScratchDirectory scratch_{"program1-process"};
    int inputs_ = 0;
};
