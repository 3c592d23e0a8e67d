// Diagnostics on standard error, in the GNU form: each line starts with the program's name.

#include "warning.hpp"

#include <string>

#include "ending.hpp"
#include "os.hpp"

void write_diagnostic(std::string_view message) {
    static const bool regular_file = os::is_regular_file(os::standard_error);
    std::string line = "program1: ";
    line.append(message).append("\n");
    std::string reason;
    // Nowhere is left to say that it failed.
    if (ending::signal_arrived()) {
        (void)os::write_at_once(os::standard_error, line, reason);
        return;
    }
    ending::owe_line(line);  // a signal just before the wait leaves it to the last words
    (void)os::write_all(os::standard_error, line, regular_file, reason);
    ending::owe_line({});
}

void write_warning(std::string_view failed_action, std::string_view reason, std::string_view consequence) {
    std::string message = "warning: cannot ";
    message.append(failed_action);
    if (!reason.empty()) {
        message.append(": ").append(reason);
    }
    message.append("; ").append(consequence);
    write_diagnostic(message);
}
