#pragma once

// Seams for the tests, compiled in only where the tests are built (PROGRAM1_TEST_SEAMS); a build without
// tests has none of them.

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
#else
inline void stop_if_asked(const char* /*point*/) {}
#endif

}  // namespace os::test_seam
