// The console path: the reader of answers, the writers that hold output until it is sent, whole numbers
// and one-character answers.

#include "console.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "os.hpp"
#include "os_test_seam.hpp"

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16_little_endian_mark = "\xFF\xFE";
constexpr std::string_view utf16_big_endian_mark = "\xFE\xFF";

// Writes `code` (at most U+FFFF, or a code point from a surrogate pair) at `out` in UTF-8.
// Returns: where the next character goes.
char* put_utf8(std::uint32_t code, char* out) {
    const auto put = [&out](std::uint32_t bits) {
        *out++ = static_cast<char>(static_cast<unsigned char>(bits));
    };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    return out;
}

// Turns the UTF-16 text in `utf16` into UTF-8 at `out`, which has room for 3 characters for every 2 of it
// and 3 more. A character that may go on past its end is left for the next call unless `all_there_is`.
// Half a surrogate pair, and an odd last character, become U+FFFD.
// Returns: how much of `utf16` was used, and how many characters were written at `out`.
std::pair<std::size_t, std::size_t> utf16_to_utf8(std::string_view utf16, bool big_endian, bool all_there_is,
                                                  char* out) {
    constexpr std::uint32_t replacement = 0xFFFD;
    const auto unit_at = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(utf16[at]);
        const auto second = static_cast<unsigned char>(utf16[at + 1]);
        return big_endian ? std::uint32_t{first} << 8 | second : std::uint32_t{second} << 8 | first;
    };
    const auto is_high = [](std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto is_low = [](std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    char* const start = out;
    std::size_t at = 0;
    while (at + 2 <= utf16.size()) {
        const std::uint32_t unit = unit_at(at);  // [0, 0xFFFF]
        if (is_high(unit) && at + 4 > utf16.size() && !all_there_is) {
            break;  // its other half may come with the next read
        }
        if (is_high(unit) && at + 4 <= utf16.size() && is_low(unit_at(at + 2))) {
            out = put_utf8(0x10000 + ((unit - 0xD800) << 10) + (unit_at(at + 2) - 0xDC00), out);
            at += 4;
        } else {
            out = put_utf8(is_high(unit) || is_low(unit) ? replacement : unit, out);
            at += 2;
        }
    }
    if (all_there_is && at < utf16.size()) {
        out = put_utf8(replacement, out);  // an odd last character
        at = utf16.size();
    }
    return {at, static_cast<std::size_t>(out - start)};
}

// Returns: whether `character` is a blank or a line end: space, tab, line feed, vertical tab, form feed or
// carriage return.
constexpr bool is_blank(int character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

constexpr bool is_digit(int character) {
    return character >= '0' && character <= '9';
}

// Returns: the first character that is not a blank or a line end, left in place; end when the input ends
// first.
int skip_blanks(Reader& in) {
    int character = in.peek();
    for (; is_blank(character); character = in.peek()) {
        in.take();
    }
    return character;
}

// Throws away the rest of the line: everything up to and with the next line feed or carriage return (a
// terminal in raw mode, or a file from an old Mac, ends lines with a carriage return alone).
void discard_line(Reader& in) {
    for (int character = in.peek(); character != Reader::end; character = in.peek()) {
        in.take();
        if (character == '\n' || character == '\r') {
            return;
        }
    }
}

enum class NumberRead { number, no_number, input_ended };

// Reads a whole number: blanks and line ends are skipped, then an optional sign and every decimal digit
// that follows are taken. The first character after them is left.
// Returns: `number` when there was at least one digit and the value fits 32 bits (it is then in `number`);
// `input_ended` when the input ended before a usable number; `no_number` otherwise.
NumberRead read_number(Reader& in, std::int32_t& number) {
    int character = skip_blanks(in);
    const bool negative = character == '-';
    if (character == '-' || character == '+') {
        in.take();
        character = in.peek();
    }
    // The magnitude stops growing at 2^32, beyond every 32-bit number, so no digit string can overflow it.
    constexpr std::int64_t beyond_any_magnitude = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;  // [0, 2^32]
    bool any_digit = false;
    for (; is_digit(character); character = in.peek()) {
        in.take();
        any_digit = true;
        magnitude = std::min(magnitude * 10 + (character - '0'), beyond_any_magnitude);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (any_digit && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        number = static_cast<std::int32_t>(value);
        return NumberRead::number;
    }
    return character == Reader::end ? NumberRead::input_ended : NumberRead::no_number;
}

// Shows the prompt, then ends the program if an ending signal has arrived: no answer is taken after one,
// not even one already read ahead.
void ask(Console& console, std::string_view prompt) {
    console.out.write(prompt);
    os::test_seam::stop_if_asked("at-prompt");  // while the program computes, before it looks for a signal
    os::end_if_signalled();
}

}  // namespace

Writer::Writer(int descriptor, bool may_wait, Send sender, ReportFailure report_failure)
    : descriptor_(descriptor),
      may_wait_(may_wait),
      send_(sender),
      report_failure_(std::move(report_failure)),
      capacity_(os::test_seam::buffer_limit(default_limit)),
      held_(unset_block(capacity_)) {}

Writer::Writer(std::string& memory, std::size_t limit)
    : memory_(&memory), capacity_(limit), held_(unset_block(capacity_)) {}

void Writer::make_room(std::size_t size) {
    send();
    if (size > capacity_) {
        capacity_ = size;
        held_ = unset_block(capacity_);  // held_size_ is 0 once sent
    }
}

void Writer::send() {
    if (ahead_ != nullptr) {
        ahead_->send();
    }
    send_up_to(held_size_, false);
}

void Writer::send_without_waiting() {
    std::size_t end = held_size_;
    if (ahead_ != nullptr) {
        ahead_->send_up_to(ahead_->held_size_, true);
        if (ahead_->sent_ < ahead_->held_size_) {
            // Only as far as the console stood after the last text the file took: no date shown that it
            // lacks.
            std::size_t shown_to = written_before_ + sent_;
            for (const Mark& mark : ahead_->marks_) {
                if (mark.end <= ahead_->sent_) {
                    shown_to = std::max(shown_to, mark.behind_at);
                }
            }
            end = std::min(end, shown_to - written_before_);
        }
    }
    send_up_to(end, true);
}

void Writer::send_after(Writer& ahead) {
    ahead_ = &ahead;
    ahead.behind_ = this;
}

void Writer::send_up_to(std::size_t end, bool at_once) {
    while (sent_ < end) {
        std::string_view piece = held(sent_, end);
        if (may_wait_) {
            if (piece.size() > os::atomic_write_size) {
                piece = piece.substr(0, os::atomic_write_size);
                if (const std::size_t line_end = piece.rfind('\n'); line_end != std::string_view::npos) {
                    piece = piece.substr(0, line_end + 1);  // whole lines; a longer line goes in parts
                }
            }
        }
        const std::size_t taken = deliver(piece, at_once);
        sent_ += taken;
        if (taken < piece.size()) {
            if (at_once && failure_reason_.empty()) {
                return;  // the rest would wait: dropped
            }
            fail(sent_);
            return;
        }
    }
    forget_sent();
}

void Writer::send_up_to_position(std::size_t position) {
    if (position > written_before_ + sent_) {
        send_up_to(std::min(position - written_before_, held_size_), os::saying_last_words);
    }
}

std::size_t Writer::deliver(std::string_view piece, bool at_once) {
    if (send_ != nullptr) {
        if (at_once && may_wait_) {
            return os::write_at_once(descriptor_, piece, failure_reason_);
        }
        return send_(descriptor_, piece, may_wait_, failure_reason_);
    }
    if (memory_ != nullptr) {
        memory_->append(piece);
    }
    return piece.size();
}

void Writer::fail(std::size_t failed_at) {
    send_ = nullptr;
    if (behind_ != nullptr) {
        const auto failed = std::find_if(marks_.begin(), marks_.end(),
                                         [failed_at](const Mark& mark) { return mark.end > failed_at; });
        if (failed != marks_.end()) {
            behind_->send_up_to_position(failed->behind_at);
        }
    }
    sent_ = held_size_;
    forget_sent();
    report_failure_(failure_reason_);
}

void Writer::forget_sent() {
    if (sent_ == held_size_) {
        written_before_ += held_size_;
        held_size_ = 0;
        marks_.clear();
        sent_ = 0;
    }
}

Reader::Reader(std::string_view input) : block_(input.begin(), input.end()), size_(input.size()) {
    ended_ = true;
    encoding_ = Encoding::bytes;
    if (const Encoding utf16 = utf16_marked(input); utf16 != Encoding::bytes) {
        block_.resize(input.size() / 2 * 3 + 3);  // UTF-8 takes at most 3 characters for 2 of UTF-16
        const std::string_view text = input.substr(utf16_little_endian_mark.size());
        size_ = utf16_to_utf8(text, utf16 == Encoding::utf16_big_endian, true, block_.data()).second;
    } else if (input.starts_with(byte_order_mark)) {
        next_ = byte_order_mark.size();
    }
}

Reader::Encoding Reader::utf16_marked(std::string_view start) {
    if (start.starts_with(utf16_little_endian_mark)) {
        return Encoding::utf16_little_endian;
    }
    return start.starts_with(utf16_big_endian_mark) ? Encoding::utf16_big_endian : Encoding::bytes;
}

std::size_t Reader::read_raw(char* into, std::size_t capacity) {
    if (ended_) {
        return 0;
    }
    if (said_before_each_read_ != nullptr) {
        said_before_each_read_->send();
    }
    const std::ptrdiff_t got = os::read_some(descriptor_, into, capacity);
    ended_ = got <= 0;
    return ended_ ? 0 : static_cast<std::size_t>(got);
}

void Reader::decide_encoding() {
    encoding_ = Encoding::bytes;
    // Where the system reads input in a text mode (Windows), no more than the two characters of a UTF-16
    // mark at first, so that the rest of a UTF-16 input is read in binary mode; elsewhere no more than
    // what the UTF-16 buffer holds.
    const std::size_t first_read = os::reads_in_text_mode ? 2 : block_.size() / 2;
    for (;;) {
        const std::size_t got = read_raw(block_.data() + size_, size_ < 2 ? first_read - size_ : 1);
        size_ += got;
        const std::string_view start(block_.data(), size_);
        if (const Encoding utf16 = utf16_marked(start); utf16 != Encoding::bytes) {
            encoding_ = utf16;
            os::read_in_binary(descriptor_);
            utf16_.resize(block_.size() / 2);  // its UTF-8 fits the block
            const std::string_view text = start.substr(utf16_little_endian_mark.size());
            utf16_size_ = text.size();
            std::copy(text.begin(), text.end(), utf16_.begin());
            size_ = 0;
            return;
        }
        const bool may_be_a_mark =
            got > 0 && size_ < byte_order_mark.size() &&
            (byte_order_mark.starts_with(start) || utf16_little_endian_mark.starts_with(start) ||
             utf16_big_endian_mark.starts_with(start));
        if (!may_be_a_mark) {
            next_ = start.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
            return;
        }
    }
}

bool Reader::refill() {
    next_ = 0;
    size_ = 0;
    if (encoding_ == Encoding::undecided) {
        decide_encoding();
        if (next_ < size_) {
            return true;
        }
    }
    if (encoding_ != Encoding::bytes) {
        return refill_from_utf16();
    }
    next_ = 0;
    size_ = read_raw(block_.data(), block_.size());
    return size_ > 0;
}

bool Reader::refill_from_utf16() {
    for (;;) {
        const auto [used, made] = utf16_to_utf8(
            {utf16_.data(), utf16_size_}, encoding_ == Encoding::utf16_big_endian, ended_, block_.data());
        std::copy(utf16_.begin() + static_cast<std::ptrdiff_t>(used),
                  utf16_.begin() + static_cast<std::ptrdiff_t>(utf16_size_), utf16_.begin());
        utf16_size_ -= used;
        size_ = made;
        if (size_ > 0 || ended_) {
            return size_ > 0;
        }
        utf16_size_ += read_raw(utf16_.data() + utf16_size_, utf16_.size() - utf16_size_);
    }
}

std::optional<std::int32_t> read_whole_number(Console& console, std::string_view prompt) {
    for (;;) {
        ask(console, prompt);
        std::int32_t number = 0;
        switch (read_number(console.in, number)) {
            case NumberRead::number:
                return number;
            case NumberRead::input_ended:
                console.out.write("\n");
                return std::nullopt;
            case NumberRead::no_number:
                discard_line(console.in);  // and ask again
                break;
        }
    }
}

std::optional<char> read_answer(Console& console, std::string_view question) {
    ask(console, question);
    const int answer = skip_blanks(console.in);
    if (answer == Reader::end) {
        console.out.write("\n");
        return std::nullopt;
    }
    console.in.take();
    return static_cast<char>(answer);
}
