#include "warning.hpp"

void write_warning(std::ostream& warnings, std::string_view failed_action, std::string_view reason,
                   std::string_view consequence) {
    warnings << "warning: cannot " << failed_action;
    if (!reason.empty()) {
        warnings << ": " << reason;
    }
    warnings << "; " << consequence << std::endl;
}
