// The whole dialogue, from the opening lines to the last letter.

#include "dialogue.hpp"

#include <cstdint>
#include <optional>

#include "entry.hpp"
#include "everyday_date.hpp"
#include "report.hpp"
#include "weekday.hpp"
#include "words.hpp"

namespace {

// Writes the three date prompts and reads month, day and year into `date`, in that order.
// Returns: false when the input ended before the year was read; the date is then unfinished.
bool read_date(Console& console, DateTriple& date) {
    const std::optional<std::int32_t> month = read_whole_number(console, words::month_prompt);
    if (!month) {
        return false;
    }
    date.month = *month;
    const std::optional<std::int32_t> day = read_whole_number(console, words::day_prompt);
    if (!day) {
        return false;
    }
    date.day = *day;
    const std::optional<std::int32_t> year = read_whole_number(console, words::year_prompt);
    if (!year) {
        return false;
    }
    date.year = *year;
    return true;
}

}  // namespace

void run_dialogue(Console& console, Writer& results, const std::function<void()>& close_results) {
    Writer& out = console.out;
    out.send_after(results);
    out.write(words::opening);

    char continue_answer = 'y';
    std::int64_t processed_count = 0;  // 64-bit: no run can count past it
    DateTriple date;
    // What goes before the month in the results file: blanks on a run's first result line, then the dots
    // that each result line leaves for the next.
    char results_fill = ' ';
    while (continue_answer == 'y') {
        if (const std::optional<char> answer = take_and_write_everyday_date(console, results, results_fill)) {
            ++processed_count;
            results_fill = '.';
            continue_answer = *answer;
            continue;
        }
        if (!read_date(console, date)) {
            break;
        }
        const EntryCheck entry_check = check_entries(console, date);
        if (entry_check == EntryCheck::input_ended) {
            break;
        }
        if (entry_check == EntryCheck::skip_date) {
            write_error_line(out);  // the year failed: no weekday belongs to this date
        } else {
            ++processed_count;
            const std::int32_t weekday_code = compute_weekday_code(date.month, date.day, date.year);
            if (weekday_code >= 1 && weekday_code <= 7) {
                ResultLine line = lay_out_result_line(date, weekday_code);
                write_result_line(out, '_', line);
                write_result_line(results, results_fill, line);
                results_fill = '.';
            } else {
                write_error_line(out);
            }
        }
        continue_answer = read_answer(console, words::continue_question).value_or('n');
    }

    write_summary_line(out, processed_count);
    write_summary_line(results, processed_count);
    out.send();  // the results file's lines first, then the console's, before the file is closed
    close_results();

    out.write(words::closing);
    read_answer(console, words::last_letter_prompt);
    out.send();
}
