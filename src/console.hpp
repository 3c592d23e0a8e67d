#pragma once

// The console: how the user's answers come in and how every line goes out (the results file's lines
// too). Everything the program has to say is sent before it waits: output is held in memory while
// answers are at hand, and sent, the results file's first, before each read that may wait. An ending
// signal that has arrived ends the program before the next answer is taken, even one already read ahead.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Returns: a block of `size` characters, left unset, as only what has been written to it is read (libc++
// 14 has no std::make_unique_for_overwrite).
inline std::unique_ptr<char[]> unset_block(std::size_t size) {
    return std::unique_ptr<char[]>(new char[size]);
}

// Holds what the program has to say to one descriptor until it is sent: before the program waits for
// input (see Reader), when the next text would take it past its limit, and when asked to. A regular file gets
// all that is held in one call of the send function; a pipe, FIFO or terminal gets it in pieces of at
// most os::atomic_write_size, each ending at a line end where one is in reach, so a pipe takes each piece
// whole or not at all and never half a line. (The tests and the fuzzer collect it in memory instead.)
// The first send that fails is reported once; from then on everything written is dropped.
class Writer {
public:
    // Sends text to a descriptor (os::write_all, os::append_whole). Returns: how much of the text went,
    // all of it unless `reason` says why not.
    using Send = std::size_t (*)(int descriptor, std::string_view text, bool may_wait, std::string& reason);
    using ReportFailure = std::function<void(const std::string& reason)>;

    static constexpr std::size_t default_limit = std::size_t{1} << 20;

    // Drops everything written to it.
    Writer() = default;
    // Writes to `descriptor` with `sender`; `may_wait` as os::write_may_wait tells it.
    Writer(int descriptor, bool may_wait, Send sender, ReportFailure report_failure);
    // Collects everything written in `memory`, at each send.
    explicit Writer(std::string& memory, std::size_t limit = default_limit);

    // Holds `text`, sending what is held first when it does not fit in the limit.
    void write(std::string_view text) {
        if (text.size() > capacity_ - held_size_) {
            make_room(text.size());
        }
        std::memcpy(held_.get() + held_size_, text.data(), text.size());
        held_size_ += text.size();
        if (behind_ != nullptr) {
            marks_.push_back({held_size_, behind_->position()});
        }
    }

    // Sends everything held: first what `ahead` holds (see send_after), then its own.
    void send();

    // Sends what can go at once, as the program ends by a signal: first what `ahead` takes at once, then
    // its own, as far as what `ahead` took.
    void send_without_waiting();

    // From now on `ahead` (the results file) sends what it holds before this writer (the console) does,
    // so that every date the console shows is in the results file; and when `ahead` fails, this writer
    // is sent as far as where it stood when the failed text was written to `ahead`, before the failure is
    // reported.
    void send_after(Writer& ahead);

private:
    // Where a text written to the writer ahead ends in what it holds, and where the writer behind it
    // stood then (characters written to it in all).
    struct Mark {
        std::size_t end;
        std::size_t behind_at;
    };

    // Returns: how many characters were ever written.
    std::size_t position() const { return written_before_ + held_size_; }

    // Sends what is held, and makes room for a text of `size` characters larger than the limit.
    void make_room(std::size_t size);

    // Returns: what is held, from `start` to `end`.
    std::string_view held(std::size_t start, std::size_t end) const {
        return {held_.get() + start, end - start};
    }

    // Sends what is held up to `end` (an index into held_); with `at_once`, only what goes without waiting.
    void send_up_to(std::size_t end, bool at_once);

    // Sends everything held that was written before `position` (see position()).
    void send_up_to_position(std::size_t position);

    // Returns: how much of `piece` the descriptor (or memory) took; with `at_once`, only what it takes
    // without waiting.
    std::size_t deliver(std::string_view piece, bool at_once);

    // Drops everything from now on and reports the failure, after sending the writer behind it as far as
    // it stood when the text that failed at `failed_at` (an index into held_) was written.
    void fail(std::size_t failed_at);

    // Forgets what has been sent, once all that is held has been.
    void forget_sent();

    int descriptor_ = -1;
    bool may_wait_ = false;
    Send send_ = nullptr;  // none: everything goes to memory_, or is dropped
    ReportFailure report_failure_;
    std::string* memory_ = nullptr;
    std::size_t capacity_ = 0;  // the limit, or the longest text written when that is longer
    std::unique_ptr<char[]> held_ = unset_block(0);  // never null
    std::size_t held_size_ = 0;
    std::size_t sent_ = 0;            // how much of held_ has gone already
    std::size_t written_before_ = 0;  // characters written before held_
    Writer* ahead_ = nullptr;         // sends before this one
    Writer* behind_ = nullptr;        // is sent as far as the marks say before this one's failure is told
    std::vector<Mark> marks_;         // for behind_: one for each text held
    std::string failure_reason_;      // filled only by a failed call
};

// Reads the user's answers in blocks of 64 KiB. A UTF-8 byte-order mark at the very start of the input
// (as Windows Notepad saves a file) is skipped. An input that starts with a UTF-16 byte-order mark, little-
// or big-endian (as Windows PowerShell 5 and Notepad's "Unicode" save a file), is read as the text it holds,
// turned into UTF-8; a character that cannot be told (half a surrogate pair, an odd last byte) becomes
// U+FFFD. The first end of the input (or read error) is final.
class Reader {
public:
    static constexpr int end = -1;

    explicit Reader(int descriptor) : descriptor_(descriptor), block_(65536) {}
    // The whole input at once, for the tests and the fuzzer.
    explicit Reader(std::string_view input);

    // From now on, everything `out` holds is sent before each read that may wait: the one place where
    // the program waits for input.
    void send_before_each_read(Writer& out) { said_before_each_read_ = &out; }

    // Returns: the next character (0 to 255), left in place; `end` once the input has ended.
    int peek() { return next_ < size_ || refill() ? static_cast<unsigned char>(block_[next_]) : end; }

    // Takes the character that peek() gave. Preconditions: it was not `end`.
    void take() { ++next_; }

private:
    enum class Encoding { undecided, bytes, utf16_little_endian, utf16_big_endian };

    // Returns: the UTF-16 encoding whose byte-order mark `start` begins with; bytes when it has none.
    static Encoding utf16_marked(std::string_view start);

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
    std::size_t next_ = 0;
    std::size_t size_ = 0;
    Encoding encoding_ = Encoding::undecided;
    std::vector<char> utf16_;     // UTF-16 input read, not yet turned into UTF-8
    std::size_t utf16_size_ = 0;  // how much of utf16_ holds it
    bool ended_ = false;
    Writer* said_before_each_read_ = nullptr;
};

// The user's side of the dialogue: everything written to `out` is on the screen before `in` waits.
struct Console {
    Console(Reader reader, Writer writer) : in(std::move(reader)), out(std::move(writer)) {
        in.send_before_each_read(out);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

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
