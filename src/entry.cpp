#include "entry.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "stream_access.hpp"

namespace {

using traits = std::istream::traits_type;

// Returns: whether `character` is a blank or a line end: space, tab, line feed, vertical tab, form feed or
// carriage return.
constexpr bool is_blank(traits::int_type character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

constexpr bool is_digit(traits::int_type character) {
    return character >= '0' && character <= '9';
}

// Returns: the first character that is not a blank or a line end, left in the buffer; end of file when
// the input ends first.
traits::int_type skip_blanks(std::streambuf& input) {
    traits::int_type character = input.sgetc();
    while (is_blank(character)) {
        character = input.snextc();
    }
    return character;
}

// Throws away the rest of the line: everything up to and with the next line feed or carriage return (a
// terminal in raw mode, or a file from an old Mac, ends lines with a carriage return alone).
void discard_line(std::istream& in) {
    std::streambuf& input = *in.rdbuf();
    for (traits::int_type character = input.sbumpc(); !traits::eq_int_type(character, traits::eof());
         character = input.sbumpc()) {
        if (character == '\n' || character == '\r') {
            return;
        }
    }
    in.setstate(std::ios::eofbit);
}

enum class NumberRead { number, no_number, input_ended };

// Reads a whole number straight from the stream's buffer: blanks and line ends are skipped, then an
// optional sign and every decimal digit that follows are taken. The first character after them is left.
// Returns: `number` when there was at least one digit and the value fits 32 bits (it is then in `number`);
// `no_number` when not; `input_ended` when the input ended before a number could be told, that is, while
// skipping blanks or after a sign, or with no usable number.
NumberRead read_number(std::istream& in, std::int32_t& number) {
    if (!ready_for_reading(in)) [[unlikely]] {  // shows the prompt through the tie
        return NumberRead::input_ended;
    }
    std::streambuf& input = *in.rdbuf();
    traits::int_type character = skip_blanks(input);
    const bool negative = character == '-';
    if (character == '-' || character == '+') {
        character = input.snextc();
    }
    // The magnitude stops growing at 2^32, beyond every 32-bit number, so no digit string can overflow it.
    constexpr std::int64_t beyond_any_magnitude = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;  // [0, 2^32]
    bool any_digit = false;
    for (; is_digit(character); character = input.snextc()) {
        any_digit = true;
        magnitude = std::min(magnitude * 10 + (character - '0'), beyond_any_magnitude);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    const bool usable = any_digit && value >= std::numeric_limits<std::int32_t>::min() &&
                        value <= std::numeric_limits<std::int32_t>::max();
    const bool at_end = traits::eq_int_type(character, traits::eof());
    if (at_end) [[unlikely]] {
        in.setstate(usable ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
    }
    if (usable) [[likely]] {
        number = static_cast<std::int32_t>(value);
        return NumberRead::number;
    }
    return at_end ? NumberRead::input_ended : NumberRead::no_number;
}

// Ends the line of a prompt or question that the input ended before answering.
void end_unanswered_line(std::ostream& out) {
    out << std::endl;
}

enum class FieldCheck {
    passed,       // in range: left as it is
    replaced,     // out of range: replaced by the re-entered value, as typed
    input_ended,  // out of range, and the input ended at its re-entry prompt
};

// Checks one field; a failed one gets "INCORRECT ENTRY" and its re-entry prompt, and the answer takes its
// place. Returns: what became of the field.
FieldCheck check_field(std::istream& in, std::ostream& out, std::int32_t& field, bool passes,
                       std::string_view reentry_prompt) {
    if (passes) {
        return FieldCheck::passed;
    }
    out << "INCORRECT ENTRY" << std::endl;
    const std::optional<std::int32_t> replacement = read_whole_number(in, out, reentry_prompt);
    if (!replacement) {
        return FieldCheck::input_ended;
    }
    field = *replacement;
    return FieldCheck::replaced;
}

}  // namespace

std::optional<std::int32_t> read_whole_number(std::istream& in, std::ostream& out, std::string_view prompt) {
    for (;;) {
        put_text(out, prompt);  // shown by the read, through the tie
        std::int32_t number = 0;
        switch (read_number(in, number)) {
            case NumberRead::number:
                return number;
            case NumberRead::input_ended:
                end_unanswered_line(out);
                return std::nullopt;
            case NumberRead::no_number:
                discard_line(in);  // and ask again
                break;
        }
    }
}

std::optional<char> read_answer(std::istream& in, std::ostream& out) {
    const bool input_ready = ready_for_reading(in);  // shows the question through the tie
    const traits::int_type answer = input_ready ? skip_blanks(*in.rdbuf()) : traits::eof();
    if (traits::eq_int_type(answer, traits::eof())) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        end_unanswered_line(out);
        return std::nullopt;
    }
    in.rdbuf()->sbumpc();
    return traits::to_char_type(answer);
}

EntryCheck check_entries(std::istream& in, std::ostream& out, DateTriple& date) {
    // A failed month or day is replaced and the date goes on; only the year decides whether it is computed.
    if (check_field(in, out, date.month, date.month > 0 && date.month <= 12,
                    "Please enter a number from 1 to 12 to signify the month: ") == FieldCheck::input_ended) {
        return EntryCheck::input_ended;
    }
    if (check_field(in, out, date.day, date.day > 0 && date.day <= 31,
                    "Please enter a number from 1 to 31 for the day: ") == FieldCheck::input_ended) {
        return EntryCheck::input_ended;
    }
    switch (check_field(in, out, date.year, date.year > 1752,
                        "Please enter a 4 digit number greater than 1753 for the year: ")) {
        case FieldCheck::passed:
            return EntryCheck::compute_date;
        case FieldCheck::replaced:
            return EntryCheck::skip_date;
        case FieldCheck::input_ended:
            break;
    }
    return EntryCheck::input_ended;
}
