#pragma once

// The end of a run by an ending signal (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break and the
// console window closed), in one place: what an arrived signal means, what is said last, and from when one
// ends the run at once. The platform files only catch the signal (os::arrived_signal), let it end a wait at
// once, hand one that came before a wait to end_run (os::catch_ending_signals), and end the process by it
// (os::end_process_by).
//
// While the program waits (for input, or in a write that may wait and has taken nothing yet), a signal ends
// it at once. Anywhere else it is recorded, and the run ends at its next wait or its next end_if_signalled,
// whichever comes first, after its last words: what the console and the results file hold, sent as far as
// it goes without waiting, the file's first (when the file fails there, or was failing, the console as far
// as the failure and then the file's warning); then a warning line that was about to be written; the rest
// is dropped, so one signal is always enough. Once a signal has arrived, nothing said waits.

#include <string_view>

#include "os.hpp"

class Writer;

namespace ending {

// Returns: whether an ending signal has arrived; the run then ends before it takes another answer.
inline bool signal_arrived() {
    return os::arrived_signal != 0;
}

// From now on an ending signal ends the run as this unit says (os::catch_ending_signals).
void catch_signals();

// Makes the last words what `console` holds, and the writer it is sent after (see Writer::send_after).
void say_last_words_from(Writer& console);

// Makes `line` (one line for standard error, about to be written; empty when it has been) the last of
// the last words. Preconditions: it outlives them, or is taken back first.
void owe_line(std::string_view line);

// Ends the run as the signal that arrived first asks, after the last words (said at most once).
// Preconditions: one has arrived.
[[noreturn]] void end_run();

// Ends the run when an ending signal has arrived; returns otherwise.
inline void end_if_signalled() {
    if (signal_arrived()) {
        end_run();
    }
}

// For the program's last steps, after its last look (freeing its memory, exiting): ends the run when a
// signal has arrived, and from then on one ends it at once, so that none is lost.
void end_at_once_from_now();

}  // namespace ending
