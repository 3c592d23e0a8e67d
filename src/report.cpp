#include "report.hpp"

#include <array>
#include <iomanip>
#include <string_view>

namespace {

// Indexed by weekday code - 1.
constexpr std::array<std::string_view, 7> weekday_phrases = {
    " falls on a Sunday",   " falls on a Monday", " falls on a Tuesday",  " falls on a Wednesday",
    " falls on a Thursday", " falls on a Friday", " falls on a Saturday",
};

}  // namespace

void write_result_line(std::ostream& out, const DateTriple& date, std::int32_t weekday_code) {
    const auto phrase_index = static_cast<std::size_t>(weekday_code - 1);  // [0, 6]
    out << std::setw(16) << date.month << '/' << date.day << '/' << date.year;
    out << std::right << std::setfill('.') << std::setw(24) << weekday_phrases[phrase_index] << std::endl;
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
