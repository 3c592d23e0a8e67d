#pragma once

// The program's few calls into the operating system, behind a plain interface. One source file per
// platform supplies them (os_posix.cpp, os_windows.cpp); the build picks one. Nothing else in the program
// includes a system header.

#include <cstddef>

namespace os {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;

// Makes sure standard input, output and error are open (one the program was started without reads and
// writes nothing), so that no file opened later takes their place, and that a write to a closed pipe or
// past the file size limit fails with an error instead of ending the program.
void prepare_standard_streams();

// Opens `path` for appending, creating it when missing. The open never waits: a FIFO without a reader is
// an error. Writes to the descriptor then wait as usual.
// Returns: the descriptor; -1 when the file cannot be opened, with the reason in error_number.
int open_for_appending(const char* path, int& error_number);

// Writes all of `text`, line ends as the platform's text files have them, in as many writes as it takes.
// Returns: whether all of it was written; when not, error_number says why.
bool write_all(int descriptor, const char* text, std::size_t size, int& error_number);

// Appends one line (or several whole lines) to a file opened by open_for_appending, in one write. When the
// file takes only part of it, that part is cut off again, so the file still ends after its last whole line;
// the cut is made only while the file still ends where this write left it.
// Returns: whether the whole text was written; when not, error_number says why.
bool append_whole(int descriptor, const char* text, std::size_t size, int& error_number);

// Reads up to `capacity` characters, waiting for input when none is there yet.
// Returns: the number of characters read; 0 at the end of the input; -1 on a read error.
std::ptrdiff_t read_some(int descriptor, char* buffer, std::size_t capacity);

void close_descriptor(int descriptor);

}  // namespace os
