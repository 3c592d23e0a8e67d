// The end of a run by an ending signal: the last words, then the process ended by the signal.

#include "ending.hpp"

#include <utility>

#include "os.hpp"
#include "os_test_seam.hpp"
#include "writer.hpp"

namespace {

// Whose held text the last words send; none once they are said.
Writer* last_words_from = nullptr;

}  // namespace

namespace ending {

void say_last_words_from(Writer& console) {
    last_words_from = &console;
}

void end_run() {
    const int signal_number = os::arrived_signal;
    if (Writer* const console = std::exchange(last_words_from, nullptr); console != nullptr) {
        console->send_without_waiting();
    }
    os::end_process_by(signal_number);
}

void end_at_once_from_now() {
    // As in a wait: the handler sees the program waiting, or this look sees the signal it recorded.
    os::begin_waiting_for_good();
    end_if_signalled();
    os::test_seam::stop_if_asked("at-exit");  // after the last look, as the program exits
}

}  // namespace ending
