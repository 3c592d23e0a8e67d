#include "report.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <string>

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

std::ofstream open_results_file(std::ostream& warnings) {
    errno = 0;
    std::ofstream results(std::string(results_file_name), std::ios::out | std::ios::app);
    if (!results.is_open()) {
        warn_results_not_kept(warnings, "open " + std::string(results_file_name) + " for appending", errno);
    }
    return results;
}

void warn_results_not_kept(std::ostream& warnings, std::string_view failed_action, int error_number) {
    warnings << "warning: cannot " << failed_action;
    if (error_number != 0) {
        warnings << ": " << std::strerror(error_number);
    }
    warnings << "; results are shown on the console only" << std::endl;
}
