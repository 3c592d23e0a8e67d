#pragma once

// The console: how the user's answers come in and how every line goes out (the results file's lines
// too). Each prompt is on the screen before its answer is read, and an ending signal that has arrived
// ends the program before the next answer is taken, even one already read ahead.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Sends each text it is given to a descriptor in one call of its send function (or collects it in memory,
// for the tests). The first call that fails is reported once; from then on everything written is dropped.
class Writer {
public:
    // Sends text to a descriptor (os::write_all, os::append_whole). Returns: whether all of it went.
    using Send = bool (*)(int descriptor, std::string_view text, bool may_wait, std::string& reason);
    using ReportFailure = std::function<void(const std::string& reason)>;

    // Drops everything written to it.
    Writer() = default;
    // Writes to `descriptor` with `send`; `may_wait` as os::write_may_wait tells it.
    Writer(int descriptor, bool may_wait, Send send, ReportFailure report_failure)
        : descriptor_(descriptor),
          may_wait_(may_wait),
          send_(send),
          report_failure_(std::move(report_failure)) {}
    // Collects everything written in `memory`, for the tests and the fuzzer.
    explicit Writer(std::string& memory) : memory_(&memory) {}

    // Inline, with the rare paths out of line: the common write is one short call.
    void write(std::string_view text) {
        if (send_ == nullptr || !send_(descriptor_, text, may_wait_, failure_reason_)) {
            write_elsewhere(text);
        }
    }

private:
    // Collects `text` in memory, drops it, or reports the failure of the call that just failed.
    void write_elsewhere(std::string_view text);

    int descriptor_ = -1;
    bool may_wait_ = false;
    Send send_ = nullptr;  // none: everything goes to memory_, or is dropped
    ReportFailure report_failure_;
    std::string* memory_ = nullptr;
    std::string failure_reason_;  // filled only by a failed call
};

// Reads the user's answers in blocks of 64 KiB. A UTF-8 byte-order mark at the very start of the input
// (as Windows Notepad saves a file) is skipped. The first end of the input (or read error) is final.
class Reader {
public:
    static constexpr int end = -1;

    explicit Reader(int descriptor) : descriptor_(descriptor), block_(65536) {}
    // The whole input at once, for the tests and the fuzzer.
    explicit Reader(std::string_view input);

    // Returns: the next character (0 to 255), left in place; `end` once the input has ended.
    int peek() { return next_ < size_ || refill() ? static_cast<unsigned char>(block_[next_]) : end; }

    // Takes the character that peek() gave. Preconditions: it was not `end`.
    void take() { ++next_; }

private:
    // Reads the next block. Returns: whether it holds a character to take.
    bool refill();

    int descriptor_ = -1;  // -1: nothing more to read
    std::vector<char> block_;
    std::size_t next_ = 0;
    std::size_t size_ = 0;
    bool at_start_ = true;
    bool ended_ = false;
};

struct Console {
    Reader in;
    Writer out;
};

// Writes the prompt and reads one whole number: blanks and line ends skipped, an optional sign, decimal
// digits. A line that holds no number in the signed 32-bit range there (letters, a lone sign, too many
// digits) is thrown away and the prompt written again; what follows a number on its line meets the next
// read. Returns: the number; nothing when the input has ended (the prompt's line is then ended).
std::optional<std::int32_t> read_whole_number(Console& console, std::string_view prompt);

// Writes the question and reads one character, skipping blanks and line ends.
// Returns: the character; nothing when the input has ended (the question's line is then ended).
std::optional<char> read_answer(Console& console, std::string_view question);
