// The whole dialogue, from the opening lines to the last letter.

#include "dialogue.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "entry.hpp"
#include "everyday_date.hpp"
#include "os.hpp"
#include "os_test_seam.hpp"
#include "report.hpp"
#include "weekday.hpp"

namespace {

constexpr Prompt month_prompt = "Please enter a number for the month of a given date: ";
constexpr Prompt day_prompt = "Please enter a number for the day of a given date: ";
constexpr Prompt year_prompt = "Please enter a number for the year of a given date: ";
constexpr Prompt continue_question = "Would you like to continue? (y/n)";
constexpr Prompt last_letter_prompt = "Have a great day!";

// The three date prompts one after another, copied as one move of a fixed size.
struct DatePrompts {
    std::array<char, 160> text{};
    std::size_t size = 0;
};
constexpr DatePrompts date_prompts = [] {
    DatePrompts prompts;
    for (const Prompt* prompt : {&month_prompt, &day_prompt, &year_prompt}) {
        for (std::size_t i = 0; i < prompt->size; ++i) {
            prompts.text[prompts.size++] = prompt->text[i];
        }
    }
    return prompts;
}();

// Takes a date typed in its everyday form in one go when the reader's block holds one, and holds what
// reading it one answer at a time would: its prompts, its result lines (console and results file) and the
// continue question, in a few moves. Not while an ending signal waits to end the run at the next prompt,
// or a test asks to stop at prompts: those dates go one answer at a time, which looks for them.
// Returns: the continue answer; nothing when the date is to be read the general way.
std::optional<char> take_everyday_date(Console& console, Writer& results, DateTriple& date,
                                       char& results_fill, std::int64_t& processed_count) {
    if (os::arrived_signal != 0 || os::test_seam::stops_at_prompts()) {
        return std::nullopt;
    }
    const std::optional<EverydayDate> typed = read_everyday_date(console.in.ahead());
    if (!typed) {
        return std::nullopt;
    }
    console.in.take(typed->size);
    date = typed->date;
    ++processed_count;
    const std::int32_t weekday_code = compute_weekday_code(date.month, date.day, date.year);
    // The prompts and the console's result line in one room, then the line's copy in the results file's,
    // then the question: the results file's line is held while the console stands just after its own.
    Writer& out = console.out;
    static_assert(date_prompts.text.size() <= date_prompts.size + longest_everyday_line + Writer::slack);
    char* const at = out.room(date_prompts.size + longest_everyday_line);
    move_in_sixteens<date_prompts.text.size()>(at, date_prompts.text.data());
    char* const line = at + date_prompts.size;
    const std::size_t line_size = put_result_line(line, '_', *typed, weekday_code);
    out.hold(date_prompts.size + line_size);
    put_result_line_copy(results.room(line_size), results_fill, line, typed->month_digits.size());
    results.hold(line_size);
    results_fill = '.';
    out.write_within<Prompt::span>(continue_question.text.data(), continue_question.size);
    return typed->answer;
}

// Writes the three date prompts and reads month, day and year into `date`, in that order.
// Returns: false when the input ended before the year was read; the date is then unfinished.
bool read_date(Console& console, DateTriple& date) {
    const std::optional<std::int32_t> month = read_whole_number(console, month_prompt);
    if (!month) {
        return false;
    }
    date.month = *month;
    const std::optional<std::int32_t> day = read_whole_number(console, day_prompt);
    if (!day) {
        return false;
    }
    date.day = *day;
    const std::optional<std::int32_t> year = read_whole_number(console, year_prompt);
    if (!year) {
        return false;
    }
    date.year = *year;
    return true;
}

}  // namespace

void run_dialogue(Console& console, Writer& results, const std::function<void()>& close_results,
                  EverydayDates everyday_dates) {
    Writer& out = console.out;
    out.send_after(results);
    out.write("This program asks you for the numerical month, day, and year.\n");
    out.write("Then it determines the day of the week of that date.\n");

    char continue_answer = 'y';
    std::int64_t processed_count = 0;  // 64-bit: no run can count past it
    DateTriple date;
    // What goes before the month in the results file: blanks on a run's first result line, then the dots
    // that each result line leaves for the next.
    char results_fill = ' ';
    while (continue_answer == 'y') {
        if (everyday_dates == EverydayDates::at_once) {
            if (const std::optional<char> answer =
                    take_everyday_date(console, results, date, results_fill, processed_count)) {
                continue_answer = *answer;
                continue;
            }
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
        continue_answer = read_answer(console, continue_question).value_or('n');
    }

    write_summary_line(out, processed_count);
    write_summary_line(results, processed_count);
    out.send();  // the results file's lines first, then the console's, before the file is closed
    close_results();

    out.write("This is the end of the program.\n");
    out.write("Type a letter and hit enter\n\n");
    read_answer(console, last_letter_prompt);
    out.send();
}
