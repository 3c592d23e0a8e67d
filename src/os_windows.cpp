// The program's calls into Windows. The results file is opened, written, cut back and flushed through the
// Windows file API, which tells why a write failed; the console is written through its handles too and
// read through the C runtime, whose text mode turns typed line ends into line feeds and takes
// Ctrl-Z as the end of the input. Line feeds are written as carriage return and line feed, the line end of
// Windows text files and consoles, so that each line is one write of a size known beforehand.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "os.hpp"
#include "os_test_seam.hpp"

namespace os {

const std::size_t atomic_write_size = 4096;
const std::string_view help_switch = "/?";
const std::string_view where_the_manual_is = "README.md, in the folder that holds the program's bin folder";

std::atomic<int> arrived_signal{0};

namespace {

// How a run ended by Ctrl-C, Ctrl-Break or the closing of its console window ends, as Windows ends one.
constexpr UINT control_c_exit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

// Set while the program waits (for input, or in a write that may wait): a console event then ends it at
// once. The handler runs on a thread of its own: the program sets this and then looks at arrived_signal,
// the handler sets that and then looks at this, so one of the two sees the other.
std::atomic<bool> waiting{false};

// Counts the beginnings and ends of the last words' writes to a console or pipe: odd while one is made.
std::atomic<long> last_words_writes{0};

// How long a write of the last words may take before it is taken to wait (for a stalled pipe or a paused
// console) and the run is ended without it.
constexpr DWORD longest_last_write_ms = 50;

// Handles Ctrl-C, Ctrl-Break and the closing of the console window (and a logoff or shutdown) as the
// ending signals are handled on POSIX systems: at once while the program waits, otherwise at its next
// answer, after its last words. The handler runs on a thread of its own and never returns: should a write
// of the last words wait, it ends the run itself, so one Ctrl-C is always enough; and after a close,
// Windows would end the program a few seconds after the handler returned.
BOOL WINAPI on_console_event(DWORD event) {
    int none = 0;
    (void)arrived_signal.compare_exchange_strong(none, static_cast<int>(event) + 1);  // the first is kept
    for (;;) {
        if (waiting) {
            ExitProcess(control_c_exit);
        }
        const long before = last_words_writes;
        Sleep(longest_last_write_ms);
        if (before % 2 == 1 && last_words_writes == before) {
            ExitProcess(control_c_exit);  // the same write of the last words still waits
        }
    }
}

// What a wait does that finds a console event already arrived (see catch_ending_signals).
SignalBeforeWait signal_before_wait = nullptr;

// Returns: what `call` returned, made while a console event ends the program at once; one that came
// before goes to signal_before_wait here, after the mark and before the wait.
template <typename Call>
auto while_waiting(Call call) {
    waiting = true;
    if (arrived_signal != 0 && signal_before_wait != nullptr) {
        signal_before_wait();
    }
    const auto result = call();
    waiting = false;
    return result;
}

// The calls that write and flush files, in one table: the tests' build puts stand-ins in their place
// (test_seam::limit_free_space, test_seam::fail_next_flush), as SQLite does with its system calls.
struct FileCalls {
    BOOL(WINAPI* write_file)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = WriteFile;
    BOOL(WINAPI* flush_file_buffers)(HANDLE) = FlushFileBuffers;
};
FileCalls calls;

// Returns: whether the file's data went to the disk.
bool flush_to_disk(HANDLE file) {
    return calls.flush_file_buffers(file) != 0;
}

// Returns: the system's message for `error`, with the words a POSIX system uses for the faults both have.
std::string reason_for(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        case ERROR_ACCESS_DENIED:
            return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "The file is in use by another program";
        case ERROR_FILE_TOO_LARGE:
            return "File too large";
        case ERROR_NO_DATA:
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED:
            return std::string(reader_gone);
        default:
            break;
    }
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string words;
    if (length > 0) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        words.resize(static_cast<std::size_t>(std::max(size, 0)));
        WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), words.data(), size, nullptr,
                            nullptr);
        LocalFree(message);
    }
    while (!words.empty() &&
           (words.back() == '.' || words.back() == '\r' || words.back() == '\n' || words.back() == ' ')) {
        words.pop_back();
    }
    return words.empty() ? "system error " + std::to_string(error) : words;
}

// Returns: `text` with each line feed made a carriage return and line feed.
std::string with_windows_line_ends(std::string_view text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 8);
    for (const char character : text) {
        if (character == '\n') {
            converted += '\r';
        }
        converted += character;
    }
    return converted;
}

HANDLE handle_of(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

bool is_disk_file(HANDLE file) {
    return GetFileType(file) == FILE_TYPE_DISK;
}

// Returns: whether one WriteFile succeeded; `written` says how many characters it reports taken. A write
// that may wait is made while a console event ends the program at once.
bool write_file(HANDLE file, std::string_view text, bool disk_file, DWORD& written) {
    const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), INT_MAX));
    written = 0;
    if (disk_file) {
        return calls.write_file(file, text.data(), size, &written, nullptr) != 0;
    }
    return while_waiting([&] {
        test_seam::signal_point("before-write");
        return calls.write_file(file, text.data(), size, &written, nullptr) != 0;
    });
}

// Cuts the file back to `size` characters, through a handle of its own that may write anywhere (the
// file's own handle may only append). Returns: whether it did.
bool cut_back_to(HANDLE file, LARGE_INTEGER size) {
    const HANDLE writer = ReOpenFile(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0);
    if (writer == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool cut = SetFilePointerEx(writer, size, nullptr, FILE_BEGIN) && SetEndOfFile(writer);
    CloseHandle(writer);
    return cut;
}

// Returns: whether the file's last character is something other than a line feed. A file that cannot be
// read is taken to end with one.
bool ends_mid_line(HANDLE file) {
    LARGE_INTEGER size{};
    if (!is_disk_file(file) || !GetFileSizeEx(file, &size) || size.QuadPart == 0) {
        return false;
    }
    OVERLAPPED last_character{};
    const long long at = size.QuadPart - 1;
    last_character.Offset = static_cast<DWORD>(at & 0xFFFFFFFF);
    last_character.OffsetHigh = static_cast<DWORD>(at >> 32);
    char last = '\n';
    DWORD got = 0;
    if (!ReadFile(file, &last, 1, &got, &last_character)) {
        return false;
    }
    return got == 1 && last != '\n';
}

// Writes all of `text`, already in Windows line ends, in as many writes as it takes. Returns: how much
// of it was written, all of it unless `reason` says why not.
std::size_t write_rest(HANDLE file, std::string_view text, bool disk_file, std::string& reason) {
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        if (!write_file(file, text.substr(done), disk_file, written)) {
            reason = reason_for(GetLastError());
            break;
        }
        if (written == 0) {
            reason = reason_for(ERROR_DISK_FULL);
            break;
        }
        done += written;
    }
    return done;
}

// Returns: how many characters `text` takes in Windows line ends.
std::size_t converted_size(std::string_view text) {
    return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// What the first characters of a text in Windows line ends hold of the text.
struct TextTaken {
    std::size_t whole = 0;       // the characters they hold whole (a line end only with both its characters)
    bool half_line_end = false;  // and whether the first half of the next line end follows them
};

// Returns: what the first `converted` characters of `text` in Windows line ends hold of it.
TextTaken before_conversion(std::string_view text, std::size_t converted) {
    TextTaken taken;
    for (std::size_t at = 0; taken.whole < text.size() && at < converted; ++taken.whole) {
        at += text[taken.whole] == '\n' ? std::size_t{2} : std::size_t{1};
        if (at > converted) {  // only a line end's two characters reach past
            taken.half_line_end = true;
            break;
        }
    }
    return taken;
}

}  // namespace

#ifdef PROGRAM1_TEST_SEAMS
namespace {

// How many more characters the disk takes while the stand-in write is in place.
long long free_space_for_tests = 0;

// A full disk as some file systems give it: what fits is taken, and the write that does not fit fails
// after taking part of it, none of it reported.
BOOL WINAPI write_to_a_small_disk(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                                  LPOVERLAPPED overlapped) {
    if (size > free_space_for_tests) {
        DWORD taken = 0;
        (void)WriteFile(file, data, static_cast<DWORD>(free_space_for_tests), &taken, overlapped);
        free_space_for_tests = 0;
        *written = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    free_space_for_tests -= size;
    return WriteFile(file, data, size, written, overlapped);
}

// A flush that fails as a disk that fails its writes makes it fail, once; then the real one is back.
BOOL WINAPI fail_a_flush(HANDLE /*file*/) {
    calls.flush_file_buffers = FlushFileBuffers;
    SetLastError(ERROR_IO_DEVICE);
    return FALSE;
}

}  // namespace

void test_seam::limit_free_space(long long characters) {
    free_space_for_tests = characters;
    calls.write_file = characters < 0 ? WriteFile : write_to_a_small_disk;
}

void test_seam::fail_next_flush() {
    calls.flush_file_buffers = fail_a_flush;
}
#endif

void make_failed_writes_errors() {}  // there are no signals for failed writes to turn off

void catch_ending_signals(SignalBeforeWait before_wait) {
    signal_before_wait = before_wait;
    (void)SetConsoleCtrlHandler(on_console_event, TRUE);
}

void open_standard_streams() {
    // A standard descriptor the program was started without reads and writes nothing, so that the
    // results file cannot take its place.
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        const auto handle = _get_osfhandle(descriptor);
        if (handle == -1 || handle == -2) {
            const int nothing = _open("NUL", _O_RDWR | _O_BINARY);
            if (nothing != -1 && nothing != descriptor) {
                _dup2(nothing, descriptor);
                _close(nothing);
            }
        }
    }
}

AppendingFile open_for_appending(const char* path, std::string& reason) {
    const int wide_size = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring wide_path(static_cast<std::size_t>(std::max(wide_size, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide_path.data(), wide_size);
    // Appending only, so that every write goes to the end of the file, as others may read and append
    // while it is open; reading lets an unfinished last line be found, and the file's size be known.
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const DWORD append = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    HANDLE file = CreateFileW(wide_path.c_str(), append | FILE_READ_DATA, sharing, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        file = CreateFileW(wide_path.c_str(), append, sharing, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(wide_path.c_str());
        const bool directory =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        reason = directory ? "Is a directory" : reason_for(error);
        return {};
    }
    const bool torn = ends_mid_line(file);
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_BINARY);
    if (descriptor == -1) {
        reason = "Too many open files";
        CloseHandle(file);
        return {};
    }
    return {descriptor, torn, true, -1};
}

bool is_regular_file(int descriptor) {
    return is_disk_file(handle_of(descriptor));  // not a pipe or console, which take pieces of whole lines
}

std::size_t write_at_once(int descriptor, std::string_view text, std::string& reason) {
    const HANDLE file = handle_of(descriptor);
    if (is_disk_file(file)) {
        return write_all(descriptor, text, true, reason);
    }
    // Windows cannot write to a console or pipe without waiting: the console event's handler ends the run
    // when such a write takes too long.
    ++last_words_writes;
    const std::size_t written = write_all(descriptor, text, true, reason);  // not marked as a wait
    ++last_words_writes;
    return written;
}

std::size_t write_all(int descriptor, std::string_view text, bool regular_file, std::string& reason) {
    const TextTaken taken = before_conversion(
        text, write_rest(handle_of(descriptor), with_windows_line_ends(text), regular_file, reason));
    return taken.whole + (taken.half_line_end ? 1 : 0);  // half a line end counts as written
}

Appended append_once(int descriptor, std::string_view text, bool regular_file) {
    const HANDLE file = handle_of(descriptor);
    const std::string lines = with_windows_line_ends(text);
    const bool disk_file = is_disk_file(file);
    Appended appended;
    LARGE_INTEGER start{};
    if (disk_file && GetFileSizeEx(file, &start)) {
        appended.start = start.QuadPart;
    }
    DWORD written = 0;
    const bool succeeded = write_file(file, lines, regular_file, written);
    if (succeeded && written == lines.size()) {
        appended.taken = text.size();
        return appended;
    }
    appended.failed = !succeeded;
    appended.reason = reason_for(succeeded ? ERROR_DISK_FULL : GetLastError());
    std::size_t taken = written;
    if (disk_file) {
        // A failed write may have taken part of the lines without saying so: the file's size tells, while
        // nothing but this write can have made the file grow.
        LARGE_INTEGER end{};
        if (appended.start == -1 || !GetFileSizeEx(file, &end) || end.QuadPart < appended.start ||
            end.QuadPart > appended.start + static_cast<long long>(lines.size())) {
            appended.start = -1;
            return appended;  // nothing known to be taken
        }
        appended.end = end.QuadPart;
        taken = static_cast<std::size_t>(end.QuadPart - appended.start);
    } else if (succeeded && taken > 0 && lines[taken - 1] == '\r') {
        // A pipe or device that took a line end's first half gets its second, so that the rest is text.
        taken += write_rest(file, "\n", regular_file, appended.reason);
    }
    const TextTaken text_taken = before_conversion(text, taken);
    appended.taken = text_taken.whole;
    appended.half_line_end = text_taken.half_line_end;
    return appended;
}

bool cut_back(int descriptor, const Appended& appended, std::string_view text, std::size_t kept) {
    if (appended.start == -1) {
        return false;
    }
    LARGE_INTEGER kept_end{};
    kept_end.QuadPart = appended.start + static_cast<long long>(converted_size(text.substr(0, kept)));
    return cut_back_to(handle_of(descriptor), kept_end);
}

bool flush_and_close(const AppendingFile& appending, std::string& reason) {
    const int descriptor = appending.descriptor;
    const HANDLE file = handle_of(descriptor);
    bool kept = !is_disk_file(file) || flush_to_disk(file);
    if (!kept) {
        reason = reason_for(GetLastError());
    }
    if (_close(descriptor) == -1 && kept) {
        reason = reason_for(GetLastError());
        kept = false;
    }
    return kept;
}

const bool reads_in_text_mode = true;

void read_in_binary(int descriptor) {
    (void)_setmode(descriptor, _O_BINARY);
}

std::ptrdiff_t read_some(int descriptor, char* buffer, std::size_t capacity, std::string& reason) {
    _doserrno = 0;
    const int got = while_waiting([=] {
        test_seam::signal_point("before-read");  // between the look for an event and the wait
        return _read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(capacity, INT_MAX)));
    });
    test_seam::signal_point("after-read");
    if (got == -1) {
        // The system's own error, where the C runtime kept one, says more than errno.
        const unsigned long system_error = _doserrno;
        reason = system_error != 0 ? reason_for(static_cast<DWORD>(system_error)) : std::strerror(errno);
    }
    return got;
}

void end_at_once_on_signal() {
    waiting = true;
}

void end_process_by(int /*signal_number*/) {
    ExitProcess(control_c_exit);
}

#ifdef PROGRAM1_TEST_SEAMS
// Delivers a Ctrl-C as Windows does, on a thread of its own, and goes on once it has been recorded; at a
// point inside a wait, the wait lasts until the handler has ended the run.
void test_seam::signal_point(const char* point) {
    if (stop_asked_at(point)) {
        const HANDLE handler = CreateThread(
            nullptr, 0, [](void*) -> DWORD { return static_cast<DWORD>(on_console_event(CTRL_C_EVENT)); },
            nullptr, 0, nullptr);
        if (handler != nullptr) {
            CloseHandle(handler);
        }
        while (arrived_signal == 0) {
            SwitchToThread();
        }
        if (waiting) {
            Sleep(INFINITE);
        }
    }
}
#endif

}  // namespace os
