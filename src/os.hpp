#pragma once

// The program's few calls into the operating system, behind a plain interface. Each platform's sources
// supply them (os_posix.cpp and os_posix_open.cpp, or os_windows.cpp); the build picks them. Nothing else
// in the program includes a system header, and they include nothing of the program's but this interface
// and the tests' seams: what a signal means for the run is handed down to them (catch_ending_signals). Where
// a call fails, `reason` gets the system's reason in words, as a warning shows it ("No space left on
// device"); the words are the same on both platforms for the same fault.
//
// Ending signals (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing the console window)
// are caught here and end a wait at once; what they mean for the run is in ending.hpp, which hands it down.
// No line is cut in the results file or a pipe: a regular file's write is never waited in, and a pipe takes a
// write of at most atomic_write_size whole or not at all. Only a terminal may show part of a line at the last
// words.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace os {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// What a user of the platform types to ask a program for its help besides --help ("/?" on Windows; empty
// where there is no such habit).
extern const std::string_view help_switch;

// Where the manual is, as the help names it: "man program1" (or in the sources), or on Windows the README
// beside the program's folder, as the ZIP holds it.
extern const std::string_view where_the_manual_is;

// The reason given for a write to a pipe whose reader has gone (EPIPE; on Windows, a closed pipe).
inline constexpr std::string_view reader_gone = "Broken pipe";

// The most a pipe takes in one write whole or not at all (PIPE_BUF on POSIX systems).
extern const std::size_t atomic_write_size;

// Makes a write to a pipe whose reader has gone, or past the file size limit, fail with an error instead
// of ending the program (SIGPIPE and SIGXFSZ ignored; Windows has no such signals).
void make_failed_writes_errors();

// Makes sure standard input, output and error are open (one the program was started without reads and
// writes nothing), so that no file opened later takes their place.
void open_standard_streams();

// What the program does when a wait is about to begin and an ending signal has already arrived; it does
// not return.
using SignalBeforeWait = void (*)();

// Installs the handler of the ending signals (those ignored at the start stay ignored); on Windows, the
// handler of the console's Ctrl-C, Ctrl-Break and close events, which end the run as the ending signals
// do, with the exit status STATUS_CONTROL_C_EXIT (0xC000013A). A signal that arrives while the program
// waits ends it at once; one that arrived before a wait begins is handed to `before_wait` instead, so
// none slips in between the look and the wait.
void catch_ending_signals(SignalBeforeWait before_wait);

// What open_for_appending found.
struct AppendingFile {
    int descriptor = -1;             // -1 when the file cannot be opened
    bool ends_mid_line = false;      // it holds a last line without a line end (cut short by a crash)
    bool regular_file = false;       // else a FIFO or device: see is_regular_file
    int created_in = -1;             // the directory the open created the file in, to flush at close; else -1
    bool flush_file_system = false;  // created in a directory that may not be read: flush its file system
};

// Opens `path` for appending, creating it when missing, with one open of the name. The open never waits:
// a FIFO without a reader is an error. Writes to the descriptor then wait as usual. It refuses what
// Linux's strictest protections refuse, judged on what it opened: in a sticky directory that everyone may
// write (like /tmp), a symbolic link anywhere along the way that belongs neither to the user running the
// program nor to the directory's owner; in a sticky directory that its group or everyone may write, a
// file or FIFO that belongs to neither, and a file with other hard links. A file that may not be read is
// opened for appending alone, and its last line cannot be told. (Windows has neither FIFOs nor sticky
// directories.)
AppendingFile open_for_appending(const char* path, std::string& reason);

// Returns: whether the descriptor writes to a regular file (on Windows, a disk file). A regular file's
// write never waits, takes all that is held at once, and can be cut back; anything else (a pipe, FIFO,
// terminal or device) may make a write wait for its reader, takes output in pieces of whole lines, and
// cannot be cut back.
bool is_regular_file(int descriptor);

// Writes as much of `text` as the descriptor takes without ever waiting, for the last words, and only
// where the program's own writes go (see the cases in os_posix.cpp). Returns: how much of `text` was
// written; `reason` says why not all when it failed, and stays empty when the rest would only have waited.
std::size_t write_at_once(int descriptor, std::string_view text, std::string& reason);

// Writes all of `text` in as many writes as it takes; line feeds go out as the platform's text files and
// consoles end lines. `regular_file` is is_regular_file(descriptor): a write to anything else may wait.
// Returns: how much of `text` was written, all of it unless `reason` says why not.
std::size_t write_all(int descriptor, std::string_view text, bool regular_file, std::string& reason);

// What one append_once did.
struct Appended {
    std::size_t taken = 0;       // the characters of the text the file took whole (a line end all of it)
    bool half_line_end = false;  // and the first half of the next line end, where one is two (Windows)
    bool failed = false;         // the write failed: `reason` says why, and nothing more is to be written
    std::string reason;          // why not all of it was taken; empty when all was
    long long start = -1;        // the regular file's size before the write and after it; -1 when not known
    long long end = -1;
};

// Appends `text` to a file opened by open_for_appending in one write (made again while interrupted or not
// ready, as write_all's are); line feeds go out as the platform's text files end lines.
Appended append_once(int descriptor, std::string_view text, bool regular_file);

// Cuts the regular file back to where it ended after the first `kept` characters of what `appended` took
// of `text`, only while it still ends where that append left it (nothing was appended since).
// Returns: whether it did.
bool cut_back(int descriptor, const Appended& appended, std::string_view text, std::size_t kept);

// Flushes what was written to a file opened by open_for_appending to the disk, then closes it; flushes
// the directory too when the open created the file, so that its name is kept (its whole file system, when
// the directory may not be read). A FIFO or device has nothing to flush. Returns: whether all of it
// succeeded, so that what was written is kept; an interrupted close is no failure.
bool flush_and_close(const AppendingFile& file, std::string& reason);

// Reads up to `capacity` characters, waiting for input when none is there yet; an ending signal that came
// before the call goes to catch_ending_signals' `before_wait`, and one that comes while it waits ends the
// program. A carriage return is passed on as it comes.
// Returns: the number of characters read; 0 at the end of the input; -1 on a read error, which `reason`
// then names.
std::ptrdiff_t read_some(int descriptor, char* buffer, std::size_t capacity, std::string& reason);

// Whether read_some reads the console in a text mode that changes what it reads (Windows).
extern const bool reads_in_text_mode;

// Reads the rest of the input as it comes, without a text mode's changes (Windows: binary mode, so that
// a 0x1A inside a UTF-16 character does not end it). Nothing on POSIX systems, which have no text mode.
void read_in_binary(int descriptor);

// The first ending signal (POSIX) or console event (Windows: Ctrl-C, Ctrl-Break, the console window
// closed) that has arrived, the one the run ends by; 0 while none has. Only its handler sets it (on
// Windows, on a thread of its own); a lock-free atomic may be used in a signal handler.
extern std::atomic<int> arrived_signal;
static_assert(std::atomic<int>::is_always_lock_free);

// From now on an ending signal that arrives ends the program at once, wherever it is, as in a wait.
void end_at_once_on_signal();

// Ends the process by `signal_number`, as arrived_signal names it: on POSIX systems by the signal itself
// (its default action), on Windows with the exit status STATUS_CONTROL_C_EXIT.
[[noreturn]] void end_process_by(int signal_number);

}  // namespace os
