#pragma once

// What the tests that run the built program on a POSIX system share besides their fixture (ProgramTest,
// program_test.hpp): runs of Mondays, a file size limit, a copy of the program every user may run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "expected_dialogue.hpp"
#include "posix_program.hpp"
#include "program_test.hpp"
#include "scratch_directory.hpp"

// `count` dates of 1/1/1753, each answered y but the last, then the last letter.
inline std::string mondays_input(int count) {
    std::string input;
    for (int i = 0; i < count; ++i) {
        input += i + 1 < count ? "1\n1\n1753\ny\n" : "1\n1\n1753\nn\nq\n";
    }
    return input;
}

inline std::string mondays_console(int count) {
    std::string console = texts::opening;
    for (int i = 0; i < count; ++i) {
        console.append(texts::date_prompts)
            .append(texts::monday_1753_console)
            .append(texts::continue_question);
    }
    return console + texts::closing(count);
}

// What the first `count` result lines of a run of Mondays leave in the results file, without the summary.
inline std::string mondays_lines(std::size_t count) {
    std::string file;
    for (std::size_t i = 0; i < count; ++i) {
        file += i == 0 ? texts::monday_1753_file : texts::later_monday_1753_file;
    }
    return file;
}

// What a whole run of mondays_input(count) leaves in the results file.
inline std::string mondays_file(int count) {
    return mondays_lines(static_cast<std::size_t>(count)) + texts::summary(count);
}

// Returns: how often `part` occurs in `text`.
inline std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Returns: what limits the program's files to `size` bytes, in the child before it starts.
inline std::function<void()> file_size_limit(rlim_t size) {
    return [size] {
        const rlimit limit{size, size};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// While it lasts, the tests start a copy of the program that every user may run, in a folder of its own
// under the system's temporary folder: a test that drops root can then start it, whatever folder the
// build is in (a clone in a folder only its owner may enter, as `mktemp -d` makes one, or root's home).
class ProgramCopy {
public:
    ProgramCopy() {
        std::error_code error;
        const std::filesystem::path copy = folder_.path() / "program1";
        if (folder_.path().empty() || !std::filesystem::copy_file(PROGRAM1_PATH, copy, error) ||
            chmod(folder_.path().c_str(), 0755) != 0 || chmod(copy.c_str(), 0755) != 0) {
            return;
        }
        posix_program::program1_path = copy.string();
        made_ = true;
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    ~ProgramCopy() { posix_program::program1_path = PROGRAM1_PATH; }

    bool made() const { return made_; }

private:
    ScratchDirectory folder_{"program1-copy"};
    bool made_ = false;
};
