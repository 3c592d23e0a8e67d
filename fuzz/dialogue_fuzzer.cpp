// Feeds arbitrary bytes to the whole dialogue as the user's input, in memory, and checks what it writes:
// the same bytes whether the writers hold up to 1 MiB or 300 characters before they send, and whether
// everyday dates are taken at once or one answer at a time, output bounded
// by the input, only whole result and summary lines in the results, and a summary that counts exactly
// the computed dates.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue.hpp"
#include "everyday_date.hpp"

namespace {

const std::string_view result_line_phrases[] = {
    " falls on a Sunday",   " falls on a Monday", " falls on a Tuesday",  " falls on a Wednesday",
    " falls on a Thursday", " falls on a Friday", " falls on a Saturday",
};
constexpr std::string_view error_line = "ERROR! Incorrect date value processed.\n";
constexpr std::string_view year_reentry_prompt =
    "Please enter a 4 digit number greater than 1753 for the year: ";

void require(bool holds, const char* what) {
    if (!holds) {
        std::cerr << "broken: " << what << '\n';
        std::abort();
    }
}

std::size_t count_of(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool is_signed_number(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Returns: whether `line` (without its line end) is a whole result line with `fill` before the month.
bool is_result_line(std::string_view line, std::string_view fill_characters) {
    if (line.size() < 16 + 24) {
        return false;
    }
    const std::string_view phrase_part = line.substr(line.size() - 24);
    bool phrase_found = false;
    for (const std::string_view phrase : result_line_phrases) {
        const std::size_t dots = 24 - phrase.size();
        phrase_found =
            phrase_found || (phrase_part.substr(dots) == phrase &&
                             phrase_part.substr(0, dots).find_first_not_of('.') == std::string_view::npos);
    }
    std::string_view date = line.substr(0, line.size() - 24);
    const std::size_t month_start = date.substr(0, 16).find_first_not_of(fill_characters);
    if (!phrase_found || month_start == std::string_view::npos) {
        return false;
    }
    const std::string_view month = date.substr(month_start, 16 - month_start);
    date.remove_prefix(16);
    const std::size_t slash = date.find('/', 1);
    return is_signed_number(month) && date.front() == '/' && slash != std::string_view::npos &&
           is_signed_number(date.substr(1, slash - 1)) && is_signed_number(date.substr(slash + 1));
}

// Returns: the count a summary line states, or -1 when `line` is no summary line.
long long summary_count(std::string_view line) {
    for (const auto& [lead, tail] :
         {std::pair<std::string_view, std::string_view>{"\tThere was ", " date processed!"},
          {"\tThere were ", " dates processed!"}}) {
        if (line.starts_with(lead) && line.ends_with(tail) && line.size() > lead.size() + tail.size()) {
            const std::string_view digits = line.substr(lead.size(), line.size() - lead.size() - tail.size());
            if (digits.find_first_not_of("0123456789") == std::string_view::npos && digits.size() < 12) {
                return std::stoll(std::string(digits));
            }
        }
    }
    return -1;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        require(end != std::string_view::npos, "results end with a whole line");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// What the dialogue writes to the console and the results for one input.
struct Written {
    std::string console;
    std::string file;
    bool closed = false;
};

// Runs the dialogue on `input`, with writers that send at `limit` characters; with `at_once` false, every
// date is read one answer at a time.
Written run(std::string_view input, std::size_t limit, bool at_once = true) {
    everyday_dates_at_once = at_once;
    Written written;
    Console typed{Reader(input), Writer(written.console, limit)};
    Writer results(written.file, limit);
    run_dialogue(typed, results, [&] { written.closed = true; });
    everyday_dates_at_once = true;
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [console, file, closed] = run(input, Writer::default_limit);
    const Written held_little = run(input, 300);
    require(held_little.console == console && held_little.file == file,
            "the same bytes whatever the writers hold before they send");
    const Written one_by_one = run(input, Writer::default_limit, false);
    require(one_by_one.console == console && one_by_one.file == file,
            "the same bytes whether everyday dates are taken at once or one answer at a time");

    require(closed, "the results are closed");
    // Every prompt consumes input, so the console grows with the input, never beyond it.
    require(console.size() <= 200 * (size + 1) + 1000, "console output bounded by the input");

    const std::vector<std::string_view> lines = split_lines(file);
    require(!lines.empty(), "a summary line in the results");
    const long long stated_count = summary_count(lines.back());
    require(stated_count >= 0, "the last line of the results is the summary");
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        require(is_result_line(lines[i], i == 0 ? " " : "."), "every other line is a whole result line");
    }
    const std::size_t result_lines = lines.size() - 1;
    require(count_of(console, " falls on a ") == result_lines,
            "each console result line kept in the results");

    // An error line right after the year's re-entry prompt is for a date whose year failed, not computed.
    const std::size_t uncounted_errors =
        count_of(console, std::string(year_reentry_prompt) + std::string(error_line));
    const std::size_t computed_dates = result_lines + count_of(console, error_line) - uncounted_errors;
    require(static_cast<std::size_t>(stated_count) == computed_dates,
            "the summary counts the computed dates");
    return 0;
}
