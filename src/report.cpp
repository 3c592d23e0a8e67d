// The result, error and summary lines.

#include "report.hpp"

#include <charconv>
#include <string>

ResultLine lay_out_result_line(const DateTriple& date, std::int32_t weekday_code) {
    constexpr std::size_t number_size = 11;  // the longest 32-bit number: "-2147483648"
    ResultLine line;
    char* const start = line.text.data();
    char* next = std::to_chars(start, start + number_size, date.month).ptr;
    const auto month_size = static_cast<std::size_t>(next - start);
    line.fill_size = month_size < month_width ? month_width - month_size : 0;  // a longer month whole
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.day).ptr;
    *next++ = '/';
    next = std::to_chars(next, next + number_size, date.year).ptr;  // at most 35 characters in
    line.size = static_cast<std::size_t>(put_weekday_tail(next, weekday_code) - start);
    return line;
}

void write_result_line(Writer& out, char month_fill, const ResultLine& line) {
    // The fill over the month's columns, then the line from the month on over the columns it takes, whose
    // move reaches past its end: the room asked for covers both moves.
    char* const at = out.room(line.fill_size + ResultLine::moved);
    fill_columns<month_width>(at, month_fill);
    move_in_sixteens<ResultLine::moved>(at + line.fill_size, line.text.data());
    out.hold(line.fill_size + line.size);
}

void write_error_line(Writer& out) {
    out.write(words::error_line);
}

void write_summary_line(Writer& out, std::int64_t processed_count) {
    std::string line(processed_count == 1 ? words::one_date_before_count : words::dates_before_count);
    line.append(std::to_string(processed_count))
        .append(processed_count == 1 ? words::one_date_after_count : words::dates_after_count);
    out.write(line);
}
