#pragma once

// Inside the OS layer: what each platform's file (os_posix.cpp, os_windows.cpp) supplies to the parts
// that both share (os.cpp), and what those share back.

#include <cstddef>
#include <string>
#include <string_view>

namespace os::platform {

// Writes to the descriptor once, waiting while it is not ready and making an interrupted write again.
// Returns: how many characters of `text` it took, at least one; 0 when it took none (`reason` says why).
std::size_t write_once(int descriptor, std::string_view text, std::string& reason);

// Shared: writes all of `text` with write_once, in as many writes as it takes.
// Returns: whether all of it was written.
bool write_rest(int descriptor, std::string_view text, std::string& reason);

}  // namespace os::platform
