// The reader of answers, and its UTF-16 decoding.

#include "reader.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "os.hpp"
#include "writer.hpp"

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

}  // namespace

Reader::Reader(std::string_view input) : block_(input.begin(), input.end()) {
    ended_ = true;
    encoding_ = Encoding::bytes;
    if (const Encoding utf16 = utf16_marked(input); utf16 != Encoding::bytes) {
        block_.resize(input.size() / 2 * 3 + 3);  // UTF-8 takes at most 3 characters for 2 of UTF-16
        const std::string_view text = input.substr(utf16_little_endian_mark.size());
        set_window(0, utf16_to_utf8(text, utf16 == Encoding::utf16_big_endian, true, block_.data()).second);
    } else {
        set_window(input.starts_with(byte_order_mark) ? byte_order_mark.size() : 0, input.size());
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
    std::string reason;
    const std::ptrdiff_t got = os::read_some(descriptor_, into, capacity, reason);
    ended_ = got <= 0;
    if (got < 0 && report_failure_) {
        report_failure_(reason);
    }
    return ended_ ? 0 : static_cast<std::size_t>(got);
}

void Reader::decide_encoding() {
    encoding_ = Encoding::bytes;
    // Where the system reads input in a text mode (Windows), no more than the two characters of a UTF-16
    // mark at first, so that the rest of a UTF-16 input is read in binary mode; elsewhere no more than
    // what the UTF-16 buffer holds.
    const std::size_t first_read = os::reads_in_text_mode ? 2 : block_.size() / 2;
    std::size_t filled = 0;  // how much of the block was read
    for (;;) {
        const std::size_t got = read_raw(block_.data() + filled, filled < 2 ? first_read - filled : 1);
        filled += got;
        const std::string_view start(block_.data(), filled);
        if (const Encoding utf16 = utf16_marked(start); utf16 != Encoding::bytes) {
            encoding_ = utf16;
            os::read_in_binary(descriptor_);
            utf16_.resize(block_.size() / 2);  // its UTF-8 fits the block
            const std::string_view text = start.substr(utf16_little_endian_mark.size());
            utf16_size_ = text.size();
            std::copy(text.begin(), text.end(), utf16_.begin());
            set_window(0, 0);
            return;
        }
        const bool may_be_a_mark =
            got > 0 && filled < byte_order_mark.size() &&
            (byte_order_mark.starts_with(start) || utf16_little_endian_mark.starts_with(start) ||
             utf16_big_endian_mark.starts_with(start));
        if (!may_be_a_mark) {
            set_window(start.starts_with(byte_order_mark) ? byte_order_mark.size() : 0, filled);
            return;
        }
    }
}

bool Reader::refill() {
    if (encoding_ == Encoding::undecided) {
        decide_encoding();
        if (next_ != end_) {
            return true;
        }
    }
    if (encoding_ != Encoding::bytes) {
        return refill_from_utf16();
    }
    set_window(0, read_raw(block_.data(), block_.size()));
    return next_ != end_;
}

bool Reader::refill_from_utf16() {
    for (;;) {
        const auto [used, made] = utf16_to_utf8(
            {utf16_.data(), utf16_size_}, encoding_ == Encoding::utf16_big_endian, ended_, block_.data());
        std::copy(utf16_.begin() + static_cast<std::ptrdiff_t>(used),
                  utf16_.begin() + static_cast<std::ptrdiff_t>(utf16_size_), utf16_.begin());
        utf16_size_ -= used;
        set_window(0, made);
        if (made > 0 || ended_) {
            return made > 0;
        }
        utf16_size_ += read_raw(utf16_.data() + utf16_size_, utf16_.size() - utf16_size_);
    }
}
