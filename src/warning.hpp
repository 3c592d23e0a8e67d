#pragma once

#include <string_view>

// Writes one diagnostic line to standard error, in one write: "program1: warning: cannot " and
// `failed_action`, then ": " and the system's `reason` (left out when empty), then "; " and `consequence`.
// An ending signal ends the run while it waits on a reader that has stopped reading; with `never_wait` (at
// the last words) it does not wait at all, and what would wait is dropped.
void write_warning(std::string_view failed_action, std::string_view reason, std::string_view consequence,
                   bool never_wait = false);

// Writes "program1: " and `message` as one line to standard error, in one write; `never_wait` as for
// write_warning.
void write_diagnostic(std::string_view message, bool never_wait = false);
