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
    os::end_if_signalled();
}

}  // namespace

Writer::Writer(int descriptor, bool may_wait, Send sender, ReportFailure report_failure)
    : descriptor_(descriptor),
      may_wait_(may_wait),
      send_(sender),
      report_failure_(std::move(report_failure)),
      capacity_(os::test_seam::buffer_limit(default_limit)),
      held_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

Writer::Writer(std::string& memory, std::size_t limit)
    : memory_(&memory), capacity_(limit), held_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void Writer::make_room(std::size_t size) {
    send();
    if (size > capacity_) {
        capacity_ = size;
        held_ = std::make_unique_for_overwrite<char[]>(capacity_);  // held_size_ is 0 once sent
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
            if (at_once && !os::ready_to_write(descriptor_)) {
                return;
            }
        }
        const std::size_t taken = deliver(piece);
        sent_ += taken;
        if (taken < piece.size()) {
            fail(sent_);
            return;
        }
    }
    forget_sent();
}

void Writer::send_up_to_position(std::size_t position) {
    if (position > written_before_ + sent_) {
        send_up_to(std::min(position - written_before_, held_size_), false);
    }
}

std::size_t Writer::deliver(std::string_view piece) {
    if (send_ != nullptr) {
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
    if (input.starts_with(byte_order_mark)) {
        next_ = byte_order_mark.size();
    }
    at_start_ = false;
    ended_ = true;
}

bool Reader::refill() {
    if (!at_start_) {
        next_ = 0;
        size_ = 0;
    }
    while (!ended_) {
        if (said_before_each_read_ != nullptr) {
            said_before_each_read_->send();
        }
        const std::ptrdiff_t got = os::read_some(descriptor_, block_.data() + size_, block_.size() - size_);
        if (got <= 0) {
            ended_ = true;
            break;
        }
        size_ += static_cast<std::size_t>(got);
        if (at_start_) {
            const std::string_view start(block_.data(), size_);
            if (size_ < byte_order_mark.size() && byte_order_mark.starts_with(start)) {
                continue;  // what came so far may be the start of a byte-order mark
            }
            at_start_ = false;
            next_ = start.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
        }
        if (next_ < size_) {
            return true;
        }
    }
    at_start_ = false;
    return next_ < size_;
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
