#pragma once

// Seams for the tests, compiled in only where the tests are built (PROGRAM1_TEST_SEAMS); a build without
// tests has none of them.

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace os::test_seam {

#ifdef PROGRAM1_TEST_SEAMS
// A point where a test may have an ending signal arrive, when the environment variable PROGRAM1_TEST_STOP
// names `point` ("before-read": the input is about to be waited for; "after-read": it has just been read;
// "before-write": a write that may wait is about to be made; "at-prompt": a prompt has been written, and the
// program computes on; "at-exit": the program has made its last look for a signal and exits), as "point"
// for each time there or "point:N" for its Nth time only. On POSIX systems the program stops itself with
// SIGSTOP, so that the test sends the signal at exactly that point; on Windows it calls the console's event
// handler with Ctrl-C itself, as wine delivers no console event to a program without a console.
void signal_point(const char* point);

// Returns: what PROGRAM1_TEST_STOP asks for; empty when it is not set.
inline std::string_view stop_asked() {
    static const char* const asked = std::getenv("PROGRAM1_TEST_STOP");
    return asked == nullptr ? "" : asked;
}

// Returns: whether PROGRAM1_TEST_STOP asks for a stop at this time at `point` (see signal_point).
inline bool stop_asked_at(std::string_view point) {
    static long times = 0;  // how often the asked point was reached
    const std::string_view wanted = stop_asked();
    if (!wanted.starts_with(point) || (wanted.size() > point.size() && wanted[point.size()] != ':')) {
        return false;
    }
    if (wanted.size() == point.size()) {
        return true;
    }
    // Its text is the environment's, which ends with a NUL after the number.
    return ++times == std::strtol(wanted.data() + point.size() + 1, nullptr, 10);
}

// Returns: whether PROGRAM1_TEST_STOP asks for stops at prompts ("at-prompt"), which are only made where
// each answer is read on its own.
inline bool stops_at_prompts() {
    return stop_asked().starts_with("at-prompt");
}

// Returns: whether PROGRAM1_TEST_ONE_ANSWER_AT_A_TIME is set: every date is then read one answer at a
// time, for the tests that compare that with everyday dates taken at once.
inline bool one_answer_at_a_time_asked() {
    static const bool asked = std::getenv("PROGRAM1_TEST_ONE_ANSWER_AT_A_TIME") != nullptr;
    return asked;
}

// Windows: the next flush of a file to the disk fails, as a disk that fails its writes makes it fail.
void fail_next_flush();

// Windows: from now on the disk takes `characters` more and then fails a write as a full disk does,
// after taking what fits without saying so; below 0, the disk's own room counts again.
void limit_free_space(long long characters);

// Returns: the limit of what a writer holds before it sends: PROGRAM1_TEST_BUFFER_LIMIT when that names
// a number of characters, `real` otherwise.
inline std::size_t buffer_limit(std::size_t real) {
    const char* const asked = std::getenv("PROGRAM1_TEST_BUFFER_LIMIT");
    const unsigned long long limit = asked == nullptr ? 0 : std::strtoull(asked, nullptr, 10);
    return limit == 0 ? real : static_cast<std::size_t>(limit);
}
#else
inline void signal_point(const char* /*point*/) {}
constexpr bool stops_at_prompts() {
    return false;
}
constexpr bool one_answer_at_a_time_asked() {
    return false;
}
inline std::size_t buffer_limit(std::size_t real) {
    return real;
}
#endif

}  // namespace os::test_seam
