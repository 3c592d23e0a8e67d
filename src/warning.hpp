#pragma once

#include <string_view>

// Writes one diagnostic line to standard error, in one write: "program1: warning: cannot " and
// `failed_action`, then ": " and the system's `reason` (left out when empty), then "; " and `consequence`.
// It goes through the same writer as the console, so an ending signal ends the run while it waits on a
// reader that has stopped reading.
void write_warning(std::string_view failed_action, std::string_view reason, std::string_view consequence);

// Writes "program1: " and `message` as one line to standard error, in one write.
void write_diagnostic(std::string_view message);
