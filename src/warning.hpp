#pragma once

#include <string_view>

// Writes one diagnostic line to standard error, in one write: "program1: warning: cannot " and
// `failed_action`, then ": " and the system's `reason` (left out when empty), then "; " and `consequence`.
// An ending signal ends the run while it waits on a reader that has stopped reading. Once one has arrived,
// the line goes without waiting, as far as it goes: should it arrive just before the wait, the last words
// say the line (see ending::say_last_words_from).
void write_warning(std::string_view failed_action, std::string_view reason, std::string_view consequence);

// Writes "program1: " and `message` as one line to standard error, in one write, as write_warning does.
void write_diagnostic(std::string_view message);
