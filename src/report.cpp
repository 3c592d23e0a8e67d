#include "report.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

// Indexed by weekday code - 1.
constexpr std::array<std::string_view, 7> weekday_phrases = {
    " falls on a Sunday",   " falls on a Monday", " falls on a Tuesday",  " falls on a Wednesday",
    " falls on a Thursday", " falls on a Friday", " falls on a Saturday",
};

// Returns: `number` in decimal, with a minus sign when negative, written into `digits`.
std::string_view decimal(std::int32_t number, std::array<char, 11>& digits) {
    const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

}  // namespace

void write_result_line(std::ostream& out, const DateTriple& date, std::int32_t weekday_code) {
    constexpr std::size_t month_width = 16;
    constexpr std::size_t phrase_width = 24;
    constexpr std::size_t number_size = 11;  // "-2147483648"
    std::array<char, number_size> month_digits{}, day_digits{}, year_digits{};
    const std::string_view month = decimal(date.month, month_digits);  // 1 to 11 characters
    const std::string_view phrase = weekday_phrases[static_cast<std::size_t>(weekday_code - 1)];

    std::array<char, month_width + 2 * (1 + number_size) + phrase_width + 1> line{};
    std::size_t size = 0;
    const auto append = [&line, &size](std::string_view text) {
        std::copy(text.begin(), text.end(), line.begin() + static_cast<std::ptrdiff_t>(size));
        size += text.size();
    };
    const auto append_fill = [&line, &size](std::size_t count, char fill) {
        std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(size), count, fill);
        size += count;
    };
    append_fill(month_width - month.size(), out.fill());
    append(month);
    append("/");
    append(decimal(date.day, day_digits));
    append("/");
    append(decimal(date.year, year_digits));
    append_fill(phrase_width - phrase.size(), '.');
    append(phrase);
    append("\n");

    out.write(line.data(), static_cast<std::streamsize>(size));
    out.setf(std::ios::right, std::ios::adjustfield);
    out.fill('.');
    out.flush();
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
