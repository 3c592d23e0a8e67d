#pragma once

// Runs the built program through the system's command interpreter, with its standard streams on files and
// a deadline: the one place where the end-to-end tests differ between platforms.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "deadline.hpp"

// Returns: the milliseconds left until the deadline, at least one.
inline long long milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max<long long>(left.count(), 1);
}

// Returns: `path` between two `quote` characters, as the command interpreter takes a path with blanks.
inline std::string quoted(const std::filesystem::path& path, char quote) {
    std::string word(1, quote);
    return word.append(path.string()).append(1, quote);
}

// Returns: the part of a command line that puts standard input, output and error on these files.
inline std::string redirections(const std::filesystem::path& input, const std::filesystem::path& output,
                                const std::filesystem::path& errors, char quote) {
    return " <" + quoted(input, quote) + " >" + quoted(output, quote) + " 2>" + quoted(errors, quote);
}

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Returns: `text` with its line ends as Windows text files and consoles have them.
inline std::string as_text(std::string_view text) {
    std::string crlf;
    for (const char character : text) {
        crlf += character == '\n' ? std::string_view("\r\n") : std::string_view(&character, 1);
    }
    return crlf;
}

// Returns: the exit status of `program`, run in `directory` with `arguments` (words that need no quoting)
// and the given files as standard input, output and error; -1 or 137 when it was still running at the
// deadline (it is then ended).
inline int run_redirected(const std::filesystem::path& program, const std::string& arguments,
                          const std::filesystem::path& directory, const std::filesystem::path& input,
                          const std::filesystem::path& output, const std::filesystem::path& errors,
                          Clock::time_point deadline) {
    std::string command = "cmd /s /c \"cd /d " + quoted(directory, '"') + " && " + quoted(program, '"') +
                          " " + arguments + redirections(input, output, errors, '"') + "\"";
    // The interpreter and the program run in a job that is ended at the deadline, so that a run that
    // loops fails in time.
    const HANDLE job = CreateJobObjectA(nullptr, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (job == nullptr || !CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                          nullptr, nullptr, &startup, &started)) {
        return -1;
    }
    AssignProcessToJobObject(job, started.hProcess);
    ResumeThread(started.hThread);
    if (WaitForSingleObject(started.hProcess, static_cast<DWORD>(milliseconds_until(deadline))) ==
        WAIT_TIMEOUT) {
        TerminateJobObject(job, 137);
        WaitForSingleObject(started.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    CloseHandle(job);
    return static_cast<int>(status);
}

#else

#include <sys/wait.h>

inline std::string as_text(std::string_view text) {
    return std::string(text);
}

inline int run_redirected(const std::filesystem::path& program, const std::string& arguments,
                          const std::filesystem::path& directory, const std::filesystem::path& input,
                          const std::filesystem::path& output, const std::filesystem::path& errors,
                          Clock::time_point deadline) {
    // Killed at the deadline, so that a run that loops fails in time; started through the emulator that
    // the build runs its foreign programs with, when there is one.
    const std::string seconds_left = std::to_string(static_cast<double>(milliseconds_until(deadline)) / 1000);
    const std::string command = "cd " + quoted(directory, '\'') + " && timeout -s KILL " + seconds_left +
                                " " PROGRAM1_EMULATOR " " + quoted(program, '\'') + " " + arguments +
                                redirections(input, output, errors, '\'');
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif
