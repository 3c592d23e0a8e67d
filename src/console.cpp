// Whole numbers and one-character answers, each asked for with its prompt.

#include "console.hpp"

#include <algorithm>
#include <limits>

#include "ending.hpp"
#include "os_test_seam.hpp"

namespace {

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
[[gnu::noinline]] void discard_line(Reader& in) {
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
    os::test_seam::signal_point("at-prompt");  // while the program computes, before it looks for a signal
    ending::end_if_signalled();
}

}  // namespace

std::optional<std::int32_t> read_whole_number(Console& console, std::string_view prompt) {
    for (;;) {
        ask(console, prompt);
        std::int32_t number = 0;
        const NumberRead read = read_number(console.in, number);
        if (read == NumberRead::number) [[likely]] {
            return number;
        }
        if (read == NumberRead::input_ended) {
            console.out.write("\n");
            return std::nullopt;
        }
        discard_line(console.in);  // and ask again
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
