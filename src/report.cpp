#include "report.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "stream_access.hpp"

namespace {

constexpr std::size_t month_width = 16;
constexpr std::size_t phrase_width = 24;

using PhraseField = std::array<char, phrase_width>;

// Returns: `phrase` right-aligned in its field, with dots before it.
constexpr PhraseField dot_filled(std::string_view phrase) {
    PhraseField field{};
    std::fill(field.begin(), field.end(), '.');
    std::copy(phrase.begin(), phrase.end(), field.end() - static_cast<std::ptrdiff_t>(phrase.size()));
    return field;
}

// Indexed by weekday code - 1.
constexpr std::array<PhraseField, 7> weekday_phrase_fields = {
    dot_filled(" falls on a Sunday"),   dot_filled(" falls on a Monday"),
    dot_filled(" falls on a Tuesday"),  dot_filled(" falls on a Wednesday"),
    dot_filled(" falls on a Thursday"), dot_filled(" falls on a Friday"),
    dot_filled(" falls on a Saturday"),
};

}  // namespace

// Laid out by hand into one array and put into the stream at once: the stream's own `<<`, setw and
// setfill make the whole program 3 to 4 percent slower.
void write_result_line(std::ostream& out, const DateTriple& date, std::int32_t weekday_code) {
    constexpr std::size_t number_size = 11;                        // "-2147483648"
    std::array<char, month_width + number_size> fill_and_month{};  // 16 fill characters, then the month
    std::fill_n(fill_and_month.begin(), month_width, out.fill());
    char* const month_digits = fill_and_month.data() + month_width;
    const char* const month_end = std::to_chars(month_digits, month_digits + number_size, date.month).ptr;

    std::array<char, month_width + 2 * (1 + number_size) + phrase_width + 1> line{};
    // The month's field: the 16 characters that end with its digits.
    char* next = std::copy(month_end - month_width, month_end, line.data());
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.day).ptr;
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.year).ptr;
    const PhraseField& phrase = weekday_phrase_fields[static_cast<std::size_t>(weekday_code - 1)];
    next = std::copy(phrase.begin(), phrase.end(), next);
    *next++ = '\n';

    put_text(out, {line.data(), static_cast<std::size_t>(next - line.data())});
    out.setf(std::ios::right, std::ios::adjustfield);
    out.fill('.');
    flush_stream(out);
}

void write_error_line(std::ostream& out) {
    out << "ERROR! Incorrect date value processed." << std::endl;
}

void write_summary_line(std::ostream& out, std::int64_t processed_count) {
    if (processed_count == 1) {
        out << "\tThere was " << processed_count << " date processed!" << std::endl;
    } else {
        out << "\tThere were " << processed_count << " dates processed!" << std::endl;
    }
}
