#include "entry.hpp"

#include <limits>

namespace {

// Ends the line of a prompt or question that the input ended before answering.
void end_unanswered_line(std::ostream& out) {
    out << std::endl;
}

// Returns: whether the field passed; nothing when the input ended at its re-entry prompt.
// A failed field is replaced by the re-entered value.
std::optional<bool> check_field(std::istream& in, std::ostream& out, std::int32_t& field, bool passes,
                                std::string_view reentry_prompt) {
    if (passes) {
        return true;
    }
    out << "INCORRECT ENTRY" << std::endl;
    const std::optional<std::int32_t> replacement = read_whole_number(in, out, reentry_prompt);
    if (!replacement) {
        return std::nullopt;
    }
    field = *replacement;
    return false;
}

}  // namespace

std::optional<std::int32_t> read_whole_number(std::istream& in, std::ostream& out, std::string_view prompt) {
    for (;;) {
        out << prompt << std::flush;
        std::int32_t number = 0;
        if (in >> number) {
            return number;
        }
        if (in.eof() || in.bad()) {
            end_unanswered_line(out);
            return std::nullopt;
        }
        // Not a number, or one out of range: drop the rest of the line and ask again.
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
}

std::optional<char> read_answer(std::istream& in, std::ostream& out) {
    char answer = 0;
    if (in >> answer) {
        return answer;
    }
    end_unanswered_line(out);
    return std::nullopt;
}

EntryCheck check_entries(std::istream& in, std::ostream& out, DateTriple& date) {
    // A failed month or day is replaced and the date goes on; only the year decides whether it is computed.
    if (!check_field(in, out, date.month, date.month > 0 && date.month <= 12,
                     "Please enter a number from 1 to 12 to signify the month: ")) {
        return EntryCheck::input_ended;
    }
    if (!check_field(in, out, date.day, date.day > 0 && date.day <= 31,
                     "Please enter a number from 1 to 31 for the day: ")) {
        return EntryCheck::input_ended;
    }
    const std::optional<bool> year_passed =
        check_field(in, out, date.year, date.year > 1752,
                    "Please enter a 4 digit number greater than 1753 for the year: ");
    if (!year_passed) {
        return EntryCheck::input_ended;
    }
    return *year_passed ? EntryCheck::compute_date : EntryCheck::skip_date;
}
