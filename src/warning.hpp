#pragma once

#include <ostream>
#include <string_view>

// Writes one warning line: "warning: cannot " and `failed_action`, then ": " and the system's `reason`
// (left out when empty), then "; " and `consequence`.
void write_warning(std::ostream& warnings, std::string_view failed_action, std::string_view reason,
                   std::string_view consequence);
