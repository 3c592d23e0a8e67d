#pragma once

// How a run of the built program ended, on every platform.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

// How a program ended: its exit status, or the signal that ended it.
struct Ending {
    bool by_signal = false;
    int number = 0;  // the exit status, or the signal
    friend bool operator==(const Ending&, const Ending&) = default;
    friend void PrintTo(const Ending& ending, std::ostream* os) {
        if (ending.by_signal) {
#ifdef _WIN32
            *os << "killed by signal " << ending.number;
#else
            *os << "killed by " << strsignal(ending.number);
#endif
        } else {
            *os << "exit status " << ending.number;
        }
    }
};

inline Ending exited(int status) {
    return {false, status};
}

inline Ending killed_by(int signal_number) {
    return {true, signal_number};
}

struct Outcome {
    std::string console;
    std::string warnings;
    std::optional<Ending> ending;  // nothing: it did not end in time
};
