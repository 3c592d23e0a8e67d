#pragma once

#include <chrono>

using Clock = std::chrono::steady_clock;

// Returns: the time by which a test that starts the program must be done, however many runs it makes:
// a program that hangs fails the test within 15 seconds, with five left for what a busy machine adds (the
// test's own start and end, and the hung program killed and reaped, took up to two at load 8).
inline Clock::time_point test_deadline() {
    return Clock::now() + std::chrono::seconds(10);
}
