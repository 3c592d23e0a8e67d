#pragma once

// The user's answers as they come in: read in blocks, a UTF-8 byte-order mark skipped, UTF-16 input
// turned into UTF-8.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Writer;

// Reads the user's answers in blocks of 64 KiB. A UTF-8 byte-order mark at the very start of the input
// (as Windows Notepad saves a file) is skipped. An input that starts with a UTF-16 byte-order mark, little-
// or big-endian (as Windows PowerShell 5 and Notepad's "Unicode" save a file), is read as the text it holds,
// turned into UTF-8; a character that cannot be told (half a surrogate pair, an odd last byte) becomes
// U+FFFD. The first end of the input is final; a read error is reported once and ends the input as well.
class Reader {
public:
    static constexpr int end = -1;

    // Takes why a read failed, in the system's words.
    using ReportFailure = std::function<void(const std::string& reason)>;

    explicit Reader(int descriptor, ReportFailure report_failure = {})
        : descriptor_(descriptor), block_(65536), report_failure_(std::move(report_failure)) {}
    // The whole input at once, for the tests and the fuzzer.
    explicit Reader(std::string_view input);
    Reader(const Reader&) = delete;  // it points into its own block
    Reader& operator=(const Reader&) = delete;
    Reader(Reader&&) = default;  // the block moves with it
    Reader& operator=(Reader&&) = default;

    // From now on, everything `out` holds is sent before each read that may wait: the one place where
    // the program waits for input.
    void send_before_each_read(Writer& out) { said_before_each_read_ = &out; }

    // Returns: the next character (0 to 255), left in place; `end` once the input has ended.
    int peek() { return next_ != end_ || refill() ? static_cast<unsigned char>(*next_) : end; }

    // Takes the character that peek() gave. Preconditions: it was not `end`.
    void take() { ++next_; }

    // Returns: the characters read and not yet taken, as far as the block holds them; reads nothing.
    std::string_view ahead() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }

    // Takes the first `count` characters of ahead(). Preconditions: count <= ahead().size().
    void take(std::size_t count) { next_ += count; }

private:
    enum class Encoding { undecided, bytes, utf16_little_endian, utf16_big_endian };

    // Returns: the UTF-16 encoding whose byte-order mark `start` begins with; bytes when it has none.
    static Encoding utf16_marked(std::string_view start);

    // Makes the characters of the block from `from` to `to` the window still to take.
    void set_window(std::size_t from, std::size_t to) {
        next_ = block_.data() + from;
        end_ = block_.data() + to;
    }

    // Reads the next block. Returns: whether it holds a character to take.
    bool refill();

    // Reads the first characters, as many as tell a byte-order mark, and decides the encoding; what came
    // that is no mark is left in the block.
    void decide_encoding();

    // Reads the next UTF-16 text into the block as UTF-8. Returns: whether the block holds a character.
    bool refill_from_utf16();

    // Sends what is held for the console, then reads up to `capacity` characters into `into`.
    // Returns: how many came; 0 once the input has ended.
    std::size_t read_raw(char* into, std::size_t capacity);

    int descriptor_ = -1;  // -1: nothing more to read
    std::vector<char> block_;
    const char* next_ = nullptr;  // the next character to take, in block_
    const char* end_ = nullptr;   // the end of what was read into block_
    Encoding encoding_ = Encoding::undecided;
    std::vector<char> utf16_;     // UTF-16 input read, not yet turned into UTF-8
    std::size_t utf16_size_ = 0;  // how much of utf16_ holds it
    bool ended_ = false;
    Writer* said_before_each_read_ = nullptr;
    ReportFailure report_failure_;
};
