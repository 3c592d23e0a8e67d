// The parts of the OS layer that every platform shares, over each platform's single write.

#include "os.hpp"

#include "os_platform.hpp"

namespace os {

bool platform::write_rest(int descriptor, std::string_view text, std::string& reason) {
    while (!text.empty()) {
        const std::size_t written = write_once(descriptor, text, reason);
        if (written == 0) [[unlikely]] {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

bool write_all(int descriptor, const char* text, std::size_t size, std::string& reason) {
    std::string storage;
    return platform::write_rest(descriptor, platform::with_line_ends({text, size}, storage), reason);
}

}  // namespace os
