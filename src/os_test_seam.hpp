#pragma once

// Seams for the tests, compiled in only where the tests are built (PROGRAM1_TEST_SEAMS); a build without
// tests has none of them.

#include <cstddef>
#include <cstdlib>

namespace os::test_seam {

#ifdef PROGRAM1_TEST_SEAMS
// Stops the program with SIGSTOP when the environment variable PROGRAM1_TEST_STOP names `point`
// ("before-read": the input is about to be waited for; "after-read": it has just been read;
// "before-write": a write that may wait is about to be made), so that a test can send a signal at exactly
// that point.
void stop_if_asked(const char* point);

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
inline void stop_if_asked(const char* /*point*/) {}
inline std::size_t buffer_limit(std::size_t real) {
    return real;
}
#endif

}  // namespace os::test_seam
