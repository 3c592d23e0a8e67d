#pragma once

// Runs the built program on Windows with its standard streams on files or handles, and a deadline.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "deadline.hpp"

// Returns: the milliseconds left until the deadline, at least one.
inline long long milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max<long long>(left.count(), 1);
}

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

// Starts `command` suspended in `directory` with the handles of `startup`, as CreateProcessW does, and
// returns what it returns. Now and then wine loses a start: the new process dies before any of its code
// has run, and CreateProcessW fails with ERROR_INTERNAL_ERROR. Such a start is made again, twice at most,
// each time told on standard error.
inline bool start_suspended(const std::wstring& command, const std::wstring& directory, STARTUPINFOW& startup,
                            PROCESS_INFORMATION& started) {
    for (int attempt = 1;; ++attempt) {
        std::wstring command_line = command;  // CreateProcessW may write into it
        if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                           directory.c_str(), &startup, &started)) {
            return true;
        }
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3) {
            return false;
        }
        std::cerr << "wine lost the start of the program (Windows error " << ERROR_INTERNAL_ERROR << "); "
                  << "starting it again\n";
    }
}

// Returns: the exit status of `program`, started in `directory` with `arguments` (words that need no
// quoting) and these inheritable handles as its standard input, output and error; -1 when it could not be
// started (the test then fails, naming the system's error), 137 when it was still running at the deadline
// (it is then ended).
inline int run_with_handles(const std::filesystem::path& program, const std::string& arguments,
                            const std::filesystem::path& directory, HANDLE input, HANDLE output,
                            HANDLE errors, Clock::time_point deadline) {
    const std::wstring command =
        L"\"" + program.wstring() + L"\" " + std::wstring(arguments.begin(), arguments.end());
    // The program runs in a job that is ended at the deadline, so that a run that loops fails in time.
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION started{};
    if (job == nullptr || !start_suspended(command, directory.wstring(), startup, started)) {
        ADD_FAILURE() << "could not start " << program << ": Windows error " << GetLastError();
        if (job != nullptr) {
            CloseHandle(job);
        }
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

// Returns: a handle that a started program inherits, for reading the file at `path`, or for writing it
// afresh; INVALID_HANDLE_VALUE when it cannot be opened (the test then fails, naming the file).
inline HANDLE inheritable_file(const std::filesystem::path& path, bool for_writing) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE file = CreateFileW(
        path.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherited, for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "could not open " << path << ": Windows error " << GetLastError();
    }
    return file;
}

// Returns: the exit status of `program`, run in `directory` with `arguments` (words that need no quoting)
// and the given files as standard input, output and error; -1 or 137 as run_with_handles gives them, and
// -1 when one of the files cannot be opened.
// Started directly, without a command interpreter: under wine every process started takes a second or
// more on a busy machine.
inline int run_redirected(const std::filesystem::path& program, const std::string& arguments,
                          const std::filesystem::path& directory, const std::filesystem::path& input,
                          const std::filesystem::path& output, const std::filesystem::path& errors,
                          Clock::time_point deadline) {
    const HANDLE handles[] = {inheritable_file(input, false), inheritable_file(output, true),
                              inheritable_file(errors, true)};
    int status = -1;
    if (std::none_of(std::begin(handles), std::end(handles),
                     [](HANDLE handle) { return handle == INVALID_HANDLE_VALUE; })) {
        status =
            run_with_handles(program, arguments, directory, handles[0], handles[1], handles[2], deadline);
    }
    for (const HANDLE handle : handles) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    return status;
}
