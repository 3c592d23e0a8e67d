#include "dialogue.hpp"

#include <cstdint>
#include <iomanip>
#include <optional>

#include "entry.hpp"
#include "report.hpp"
#include "weekday.hpp"

namespace {

// Reports a computed date: its result line on the console, with underscores before the month, then in
// the results file, whose own fill goes before the month; or the error line for a code naming no day.
void report_date(std::ostream& out, std::ostream& results, const DateTriple& date,
                 std::int32_t weekday_code) {
    if (weekday_code < 1 || weekday_code > 7) {
        write_error_line(out);
        return;
    }
    out << std::setfill('_');
    write_result_line(out, date, weekday_code);
    // The file's month takes its stream's own fill: a blank on a run's first line, then the dots that
    // the line before it left set.
    write_result_line(results, date, weekday_code);
}

// Writes the three date prompts and reads month, day and year into `date`, in that order.
// Returns: false when the input ended before the year was read; the date is then unfinished.
bool read_date(std::istream& in, std::ostream& out, DateTriple& date) {
    const std::optional<std::int32_t> month =
        read_whole_number(in, out, "Please enter a number for the month of a given date: ");
    if (!month) {
        return false;
    }
    date.month = *month;
    const std::optional<std::int32_t> day =
        read_whole_number(in, out, "Please enter a number for the day of a given date: ");
    if (!day) {
        return false;
    }
    date.day = *day;
    const std::optional<std::int32_t> year =
        read_whole_number(in, out, "Please enter a number for the year of a given date: ");
    if (!year) {
        return false;
    }
    date.year = *year;
    return true;
}

}  // namespace

void run_dialogue(std::istream& in, std::ostream& out, std::ostream& results,
                  const std::function<void()>& close_results) {
    out << "This program asks you for the numerical month, day, and year." << std::endl;
    out << "Then it determines the day of the week of that date." << std::endl;

    char continue_answer = 'y';
    std::int64_t processed_count = 0;  // 64-bit: no run can count past it
    DateTriple date;
    while (continue_answer == 'y') {
        if (!read_date(in, out, date)) {
            break;
        }
        const EntryCheck entry_check = check_entries(in, out, date);
        if (entry_check == EntryCheck::input_ended) {
            break;
        }
        if (entry_check == EntryCheck::compute_date) {
            ++processed_count;
            report_date(out, results, date, compute_weekday_code(date.month, date.day, date.year));
        } else {
            write_error_line(out);  // the year failed: no weekday belongs to this date
        }
        out << "Would you like to continue? (y/n)" << std::flush;
        continue_answer = read_answer(in, out).value_or('n');
    }

    write_summary_line(out, processed_count);
    write_summary_line(results, processed_count);
    close_results();

    out << "This is the end of the program." << std::endl;
    out << "Type a letter and hit enter\n" << std::endl;
    out << "Have a great day!" << std::flush;
    read_answer(in, out);
}
