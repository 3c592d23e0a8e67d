// The program's calls into Windows, through the C runtime's descriptors. Every descriptor is written in
// binary mode and line feeds are written here as carriage return and line feed, the line end of Windows
// text files and consoles, so that each line is one write of a size known beforehand.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "os.hpp"

namespace os {

namespace {

// Returns: `text` with each line feed made a carriage return and line feed.
std::string with_windows_line_ends(const char* text, std::size_t size) {
    std::string converted;
    converted.reserve(size + size / 8);
    for (const char character : std::string_view(text, size)) {
        if (character == '\n') {
            converted += '\r';
        }
        converted += character;
    }
    return converted;
}

// Returns: what one write gave: the number of characters written, or -1 with errno set.
int write_once(int descriptor, const std::string& text, std::size_t from) {
    const std::size_t size = std::min<std::size_t>(text.size() - from, INT_MAX);
    return _write(descriptor, text.data() + from, static_cast<unsigned>(size));
}

}  // namespace

void prepare_standard_streams() {
    // Standard input stays in text mode: the runtime turns typed line ends into line feeds and takes
    // Ctrl-Z as the end of the input. There are no signals for failed writes to turn off.
    _setmode(standard_output, _O_BINARY);
}

int open_for_appending(const char* path, int& error_number) {
    const int descriptor =
        _open(path, _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (descriptor == -1) {
        error_number = errno;
    }
    return descriptor;
}

bool write_all(int descriptor, const char* text, std::size_t size, int& error_number) {
    const std::string converted = with_windows_line_ends(text, size);
    for (std::size_t written = 0; written < converted.size();) {
        const int part = write_once(descriptor, converted, written);
        if (part <= 0) {
            error_number = part == 0 ? ENOSPC : errno;
            return false;
        }
        written += static_cast<std::size_t>(part);
    }
    return true;
}

bool append_whole(int descriptor, const char* text, std::size_t size, int& error_number) {
    const std::string converted = with_windows_line_ends(text, size);
    const long long start = _lseeki64(descriptor, 0, SEEK_END);
    const int written = write_once(descriptor, converted, 0);
    if (written >= 0 && static_cast<std::size_t>(written) == converted.size()) {
        return true;
    }
    if (written <= 0) {
        error_number = written == 0 ? ENOSPC : errno;
        return false;
    }
    if (start != -1 && _filelengthi64(descriptor) == start + written) {  // nobody has appended after it
        (void)_chsize_s(descriptor, start);
    }
    error_number = ENOSPC;  // a short write to a file: the disk is full
    return false;
}

std::ptrdiff_t read_some(int descriptor, char* buffer, std::size_t capacity) {
    return _read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(capacity, INT_MAX)));
}

void close_descriptor(int descriptor) {
    _close(descriptor);
}

}  // namespace os
