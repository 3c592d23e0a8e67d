#pragma once

// What the two sources of the POSIX layer share (os_posix.cpp, os_posix_open.cpp).

#include <cerrno>
#include <cstring>
#include <string>

#include "os.hpp"

namespace os::posix {

// Returns: the reason for `error_number` in the words a warning gives: the system's, or reader_gone.
inline std::string reason_for(int error_number) {
    return error_number == EPIPE ? std::string(reader_gone) : std::strerror(error_number);
}

}  // namespace os::posix
