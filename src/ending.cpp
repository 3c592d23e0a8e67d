// The end of a run by an ending signal: the last words, then the process ended by the signal.

#include "ending.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "os.hpp"
#include "os_test_seam.hpp"
#include "writer.hpp"

namespace {

// Whose held text the last words send; none once they are said.
Writer* last_words_from = nullptr;

// A line for standard error whose write was about to wait when the signal came.
std::string_view owed_line;

}  // namespace

namespace ending {

void catch_signals() {
    os::catch_ending_signals(end_run);
}

void say_last_words_from(Writer& console) {
    last_words_from = &console;
}

void owe_line(std::string_view line) {
    owed_line = line;
}

void end_run() {
    const int signal_number = os::arrived_signal;
    if (Writer* const console = std::exchange(last_words_from, nullptr); console != nullptr) {
        console->send_at_once();
    }
    if (const std::string_view line = std::exchange(owed_line, {}); !line.empty()) {
        std::string reason;
        (void)os::write_at_once(os::standard_error, line, reason);  // nowhere is left to say that it failed
    }
    os::end_process_by(signal_number);
}

void end_at_once_from_now() {
    // As in a wait: the handler sees the program waiting, or this look sees the signal it recorded.
    os::end_at_once_on_signal();
    end_if_signalled();
    os::test_seam::signal_point("at-exit");  // after the last look, as the program exits
}

}  // namespace ending
