#pragma once

// Runs the built program as a child process with the descriptors a test gives it, on a POSIX system.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace posix_program {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline constexpr auto patience = 10s;  // how long any run may take

// Replaces this process with program1, started through the emulator that the build runs its foreign
// programs with, when there is one (PROGRAM1_EMULATOR: its words, separated by blanks).
[[noreturn]] inline void exec_program1() {
    std::vector<std::string> words;
    std::istringstream emulator(PROGRAM1_EMULATOR);
    for (std::string word; emulator >> word;) {
        words.push_back(word);
    }
    words.emplace_back(PROGRAM1_PATH);
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
}

// Starts program1 in `directory` with `input`, `output` and `errors` as its standard descriptors (-1
// leaves one closed); `in_child` runs in the child just before the program starts.
inline pid_t start(
    const std::filesystem::path& directory, int input, int output, int errors,
    const std::function<void()>& in_child = [] {}) {
    const pid_t child = fork();
    if (child == 0) {
        const int wanted[] = {input, output, errors};
        for (int standard = 0; standard <= 2; ++standard) {
            if (wanted[standard] == -1) {
                close(standard);
            } else if (dup2(wanted[standard], standard) == -1) {
                _exit(126);
            }
        }
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        in_child();
        if (chdir(directory.c_str()) == 0) {
            exec_program1();
        }
        _exit(127);
    }
    return child;
}

// Returns: the child's exit status, or 128 + the signal that ended it, once it has ended; nothing while it
// is still running.
inline std::optional<int> exit_status_now(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child) {
        return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Returns: the child's exit status, as exit_status_now; nothing when it was still running at the deadline
// (it is then killed).
inline std::optional<int> wait_for_exit(pid_t child, Clock::time_point deadline) {
    for (;;) {
        if (const std::optional<int> status = exit_status_now(child)) {
            return status;
        }
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return std::nullopt;
        }
        usleep(2000);
    }
}

// Returns: what each descriptor gave until its end or the deadline, read side by side.
inline std::vector<std::string> read_to_end(const std::vector<int>& descriptors, Clock::time_point deadline) {
    std::vector<std::string> texts(descriptors.size());
    std::vector<pollfd> open_ones;
    open_ones.reserve(descriptors.size());
    for (const int descriptor : descriptors) {
        open_ones.push_back({descriptor, POLLIN, 0});
    }
    std::size_t ended = 0;
    while (ended < open_ones.size() && Clock::now() < deadline) {
        if (poll(open_ones.data(), open_ones.size(), 20) <= 0) {
            continue;
        }
        for (std::size_t i = 0; i < open_ones.size(); ++i) {
            if (open_ones[i].fd == -1 || open_ones[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(open_ones[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                open_ones[i].fd = -1;
                ++ended;
            } else {
                texts[i].append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    return texts;
}

// Reads `descriptor` onto the end of `text` until `wanted` is in it at or after `from`, the descriptor
// ends, or the deadline passes. Returns: where `wanted` begins in `text`; npos when it did not come.
inline std::size_t read_until(int descriptor, std::string& text, std::string_view wanted, std::size_t from,
                              Clock::time_point deadline) {
    for (;;) {
        if (const std::size_t found = text.find(wanted, from); found != std::string::npos) {
            return found;
        }
        if (Clock::now() >= deadline) {
            return std::string::npos;
        }
        pollfd ready{descriptor, POLLIN, 0};
        if (poll(&ready, 1, 20) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0) {
            return std::string::npos;  // the other end has closed
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) {
            read_end = ends[0];
            write_end = ends[1];
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_read_end();
        close_write_end();
    }
    void close_read_end() {
        if (read_end != -1) {
            close(read_end);
            read_end = -1;
        }
    }
    void close_write_end() {
        if (write_end != -1) {
            close(write_end);
            write_end = -1;
        }
    }
};

struct Outcome {
    std::string console;
    std::string warnings;
    std::optional<int> exit_status;  // nothing: it did not end in time
};

// program1 started in `directory` with standard input from the file `input`, and its console and warnings
// on pipes that the caller reads.
struct PipedRun {
    Pipe console, warnings;
    pid_t child = -1;

    PipedRun(
        const std::filesystem::path& directory, const std::filesystem::path& input,
        const std::function<void()>& in_child = [] {}) {
        const int input_descriptor = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        child = start(directory, input_descriptor, console.write_end, warnings.write_end, in_child);
        close(input_descriptor);
        console.close_write_end();
        warnings.close_write_end();
    }
};

// Runs program1 in `directory` with standard input from the file `input`, and collects its console and
// warnings.
inline Outcome run_on_file(
    const std::filesystem::path& directory, const std::filesystem::path& input,
    const std::function<void()>& in_child = [] {}) {
    const auto deadline = Clock::now() + patience;
    const PipedRun run(directory, input, in_child);
    const std::vector<std::string> texts =
        read_to_end({run.console.read_end, run.warnings.read_end}, deadline);
    return {texts[0], texts[1], wait_for_exit(run.child, deadline)};
}

}  // namespace posix_program
