#pragma once

// Runs the built program as a child process with the descriptors a test gives it, on a POSIX system.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "deadline.hpp"
#include "program_outcome.hpp"

namespace posix_program {

using ::Clock;
using namespace std::chrono_literals;

// The program the tests start: the one built, or a copy of it (see ProgramCopy).
inline std::string program1_path = PROGRAM1_PATH;

// Replaces this process with program1 and its `arguments`, started through the emulator that the build
// runs its foreign programs with, when there is one (PROGRAM1_EMULATOR: its words, separated by blanks),
// and through `wrapper` (a command such as strace, with its options) before that.
[[noreturn]] inline void exec_program1(std::vector<std::string> words = {},
                                       const std::vector<std::string>& arguments = {}) {
    std::istringstream emulator(PROGRAM1_EMULATOR);
    for (std::string word; emulator >> word;) {
        words.push_back(word);
    }
    words.emplace_back(program1_path);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The children that start() started and nothing has waited for yet: end_unreaped() ends them, so that no
// test leaves a program running, whichever way it ends.
inline std::set<pid_t> unreaped;

// Starts program1 in `directory` with `input`, `output` and `errors` as its standard descriptors (-1
// leaves one closed); `in_child` runs in the child just before the program starts, and `wrapper` and
// `arguments` as in exec_program1.
inline pid_t start(
    const std::filesystem::path& directory, int input, int output, int errors,
    const std::function<void()>& in_child = [] {}, const std::vector<std::string>& wrapper = {},
    const std::vector<std::string>& arguments = {}) {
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
            exec_program1(wrapper, arguments);
        }
        _exit(127);
    }
    if (child > 0) {
        unreaped.insert(child);
    }
    return child;
}

// Returns: how the child ended, once it has; nothing while it is still running.
inline std::optional<Ending> ending_now(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child) {
        return std::nullopt;
    }
    unreaped.erase(child);
    return WIFSIGNALED(status) ? killed_by(WTERMSIG(status)) : exited(WEXITSTATUS(status));
}

// Returns: whether strace can trace the program itself: it is installed, and the program runs without an
// emulator (strace would trace the emulator).
inline bool strace_can_trace_the_program() {
    return std::string_view(PROGRAM1_EMULATOR).empty() && access("/usr/bin/strace", X_OK) == 0;
}

// In the child: a sanitizer's leak check cannot run under strace, so it is left out there.
inline void without_leak_check() {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
}

// Returns: the first line of /proc/PID/`name` that starts with `key` (all of the file's first line when
// `key` is empty); empty when there is none.
inline std::string process_file_line(pid_t process, const char* name, std::string_view key = "") {
    std::ifstream file("/proc/" + std::to_string(process) + "/" + name);
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(key)) {
            return line;
        }
    }
    return "";
}

// Returns: whether the process catches SIGINT, SIGTERM and SIGHUP (its SigCgt mask holds all three).
// (Under qemu the emulator catches every signal, so there this holds from the start.)
inline bool catches_ending_signals(pid_t process) {
    const std::string line = process_file_line(process, "status", "SigCgt:");
    if (line.empty()) {
        return false;
    }
    const unsigned long long caught = std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16);
    const auto bit = [](int signal_number) { return 1ULL << (signal_number - 1); };
    const unsigned long long wanted = bit(SIGINT) | bit(SIGTERM) | bit(SIGHUP);
    return (caught & wanted) == wanted;
}

// Returns: the process's state letter (R running, S asleep, T stopped, ...); '?' when it cannot be told.
inline char process_state(pid_t process) {
    const std::string stat = process_file_line(process, "stat");
    const std::size_t name_end = stat.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= stat.size() ? '?' : stat[name_end + 2];
}

// Returns: whether the process is stopped (as the tests' seam stops it with SIGSTOP).
inline bool stopped(pid_t process) {
    return process_state(process) == 'T';
}

// Sends `signal_number` to the stopped program and lets it go on.
inline void signal_and_continue(pid_t child, int signal_number) {
    kill(child, signal_number);
    kill(child, SIGCONT);
}

// Returns: whether the process is asleep in the kernel function whose name holds `where` ("pipe_read",
// "pipe_write"), as /proc/PID/wchan tells it.
inline bool asleep_in(pid_t process, std::string_view where) {
    return process_state(process) == 'S' &&
           process_file_line(process, "wchan").find(where) != std::string::npos;
}

// Returns: whether the process is asleep in a read from a pipe or FIFO.
inline bool waits_to_read(pid_t process) {
    return asleep_in(process, "pipe_read");
}

// Returns: whether the process is asleep in a write to a pipe or FIFO that is full.
inline bool waits_to_write(pid_t process) {
    return asleep_in(process, "pipe_write");
}

// Returns: the children of `process`, as /proc tells them.
inline std::vector<pid_t> children_of(pid_t process) {
    std::istringstream listed(
        process_file_line(process, ("task/" + std::to_string(process) + "/children").c_str()));
    std::vector<pid_t> children;
    for (pid_t child = 0; listed >> child;) {
        children.push_back(child);
    }
    return children;
}

// Returns: the first child of `process` (the program a tracer such as strace started); -1 when none.
inline pid_t first_child(pid_t process) {
    const std::vector<pid_t> children = children_of(process);
    return children.empty() ? -1 : children.front();
}

// Kills `process` and everything it started (the program a tracer such as strace started goes first: a
// killed tracer would let it go on), stopped or not, and waits for `process`, a child of this one.
inline void end_now(pid_t process) {
    std::vector<pid_t> family{process};
    for (std::size_t i = 0; i < family.size(); ++i) {
        for (const pid_t child : children_of(family[i])) {
            family.push_back(child);
        }
    }
    std::reverse(family.begin(), family.end());
    for (const pid_t member : family) {
        kill(member, SIGKILL);
    }
    waitpid(process, nullptr, 0);
    unreaped.erase(process);
}

// Ends every child that start() started and nothing has waited for (see end_now).
inline void end_unreaped() {
    while (!unreaped.empty()) {
        end_now(*unreaped.begin());
    }
}

// Returns: how the child ended; nothing when it was still running at the deadline (it is then killed).
inline std::optional<Ending> wait_for_end(pid_t child, Clock::time_point deadline) {
    for (;;) {
        if (const std::optional<Ending> ending = ending_now(child)) {
            return ending;
        }
        if (Clock::now() > deadline) {
            end_now(child);
            return std::nullopt;
        }
        usleep(1000);
    }
}

// Returns: the arguments of system call `number` when a tracer holds the process in it; nothing when the
// process is anywhere else.
inline std::optional<std::vector<unsigned long long>> held_in(pid_t process, long number) {
    if (process_state(process) != 't') {
        return std::nullopt;
    }
    std::istringstream call(process_file_line(process, "syscall"));
    long held_number = -1;
    if (!(call >> held_number) || held_number != number) {
        return std::nullopt;
    }
    std::vector<unsigned long long> arguments;
    for (std::string argument; call >> argument;) {
        arguments.push_back(std::stoull(argument, nullptr, 16));
    }
    return arguments;
}

// Returns: whether `holds` became true of the process before the deadline.
inline bool wait_until(pid_t process, const std::function<bool(pid_t)>& holds, Clock::time_point deadline) {
    while (!holds(process)) {
        if (Clock::now() > deadline || ending_now(process)) {
            return false;
        }
        usleep(1000);
    }
    return true;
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

// Waits up to 20 ms for `descriptor` to have something to read, and reads it onto the end of `text`.
// Returns: false once the other end has closed.
inline bool read_more(int descriptor, std::string& text) {
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) {
        return true;
    }
    char buffer[65536];
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// Reads `descriptor` onto the end of `text` until `wanted` is in it at or after `from`, the descriptor
// ends, or the deadline passes. Returns: where `wanted` begins in `text`; npos when it did not come.
inline std::size_t read_until(int descriptor, std::string& text, std::string_view wanted, std::size_t from,
                              Clock::time_point deadline) {
    for (;;) {
        if (const std::size_t found = text.find(wanted, from); found != std::string::npos) {
            return found;
        }
        if (Clock::now() >= deadline || !read_more(descriptor, text)) {
            return std::string::npos;
        }
    }
}

// Reads `descriptor` onto the end of `text` until it holds `size` characters.
// Returns: whether it did before the deadline (and before the other end closed).
inline bool read_at_least(int descriptor, std::string& text, std::size_t size, Clock::time_point deadline) {
    while (text.size() < size) {
        if (Clock::now() >= deadline || !read_more(descriptor, text)) {
            return false;
        }
    }
    return true;
}

// Writes to the pipe or FIFO `descriptor` until it takes no more, through it made non-blocking for the
// while.
inline void fill_pipe(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    ASSERT_EQ(fcntl(descriptor, F_SETFL, flags | O_NONBLOCK), 0);
    const std::string filler(4096, 'x');
    while (write(descriptor, filler.data(), filler.size()) > 0) {
    }
    ASSERT_EQ(fcntl(descriptor, F_SETFL, flags), 0);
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

// Starts program1 in `directory` with standard input from `input`, output to `console` and errors to
// `warnings`, then closes the program's ends here, so that each pipe ends when the program does; `in_child`
// as in start(). Returns: the child.
inline pid_t start_on(
    const std::filesystem::path& directory, Pipe& input, Pipe& console, Pipe& warnings,
    const std::function<void()>& in_child = [] {}) {
    const pid_t child = start(directory, input.read_end, console.write_end, warnings.write_end, in_child);
    input.close_read_end();
    console.close_write_end();
    warnings.close_write_end();
    return child;
}

// program1 started in `directory` with standard input from the file `input`, and its console and warnings
// on pipes that the caller reads.
struct PipedRun {
    Pipe console, warnings;
    pid_t child = -1;

    PipedRun(
        const std::filesystem::path& directory, const std::filesystem::path& input,
        const std::function<void()>& in_child = [] {}, const std::vector<std::string>& wrapper = {},
        const std::vector<std::string>& arguments = {}) {
        const int input_descriptor = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        child = start(directory, input_descriptor, console.write_end, warnings.write_end, in_child, wrapper,
                      arguments);
        close(input_descriptor);
        console.close_write_end();
        warnings.close_write_end();
    }
};

// Runs program1 in `directory` with standard input from the file `input`, and collects its console and
// warnings; a run still going at the deadline is killed. `in_child`, `wrapper` and `arguments` as for
// start().
inline Outcome run_on_file(
    const std::filesystem::path& directory, const std::filesystem::path& input, Clock::time_point deadline,
    const std::function<void()>& in_child = [] {}, const std::vector<std::string>& wrapper = {},
    const std::vector<std::string>& arguments = {}) {
    const PipedRun run(directory, input, in_child, wrapper, arguments);
    const std::vector<std::string> texts =
        read_to_end({run.console.read_end, run.warnings.read_end}, deadline);
    return {texts[0], texts[1], wait_for_end(run.child, deadline)};
}

}  // namespace posix_program
