// Diagnostics on standard error, in the GNU form: each line starts with the program's name.

#include "warning.hpp"

#include <string>

#include "os.hpp"

void write_diagnostic(std::string_view message, bool never_wait) {
    static const bool may_wait = os::write_may_wait(os::standard_error);
    std::string line = "program1: ";
    line.append(message).append("\n");
    std::string reason;
    // Nowhere is left to say that it failed.
    if (never_wait) {
        (void)os::write_at_once(os::standard_error, line, reason);
    } else {
        (void)os::write_all(os::standard_error, line, may_wait, reason);
    }
}

void write_warning(std::string_view failed_action, std::string_view reason, std::string_view consequence,
                   bool never_wait) {
    std::string message = "warning: cannot ";
    message.append(failed_action);
    if (!reason.empty()) {
        message.append(": ").append(reason);
    }
    message.append("; ").append(consequence);
    write_diagnostic(message, never_wait);
}
