// The parts of the OS layer that every platform shares, over each platform's single write.

#include "os.hpp"

#include "os_platform.hpp"

namespace os::platform {

bool write_rest(int descriptor, std::string_view text, std::string& reason) {
    while (!text.empty()) {
        const std::size_t written = write_once(descriptor, text, reason);
        if (written == 0) [[unlikely]] {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace os::platform
