// The range checks of a date's fields, and the re-entry of a field out of range.

#include "entry.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include "words.hpp"

namespace {

enum class FieldCheck {
    passed,       // in range: left as it is
    replaced,     // out of range: replaced by the re-entered value, as typed
    input_ended,  // out of range, and the input ended at its re-entry prompt
};

// Checks one field; a failed one gets words::incorrect_entry and its re-entry prompt, and the answer takes
// its place. Returns: what became of the field.
FieldCheck check_field(Console& console, std::int32_t& field, bool passes, std::string_view reentry_prompt) {
    if (passes) {
        return FieldCheck::passed;
    }
    console.out.write(words::incorrect_entry);
    const std::optional<std::int32_t> replacement = read_whole_number(console, reentry_prompt);
    if (!replacement) {
        return FieldCheck::input_ended;
    }
    field = *replacement;
    return FieldCheck::replaced;
}

}  // namespace

EntryCheck check_entries(Console& console, DateTriple& date) {
    // A failed month or day is replaced and the date goes on; only the year decides whether it is computed.
    if (check_field(console, date.month, date.month > 0 && date.month <= 12, words::month_reentry) ==
        FieldCheck::input_ended) {
        return EntryCheck::input_ended;
    }
    if (check_field(console, date.day, date.day > 0 && date.day <= 31, words::day_reentry) ==
        FieldCheck::input_ended) {
        return EntryCheck::input_ended;
    }
    switch (check_field(console, date.year, date.year > 1752, words::year_reentry)) {
        case FieldCheck::passed:
            return EntryCheck::compute_date;
        case FieldCheck::replaced:
            return EntryCheck::skip_date;
        case FieldCheck::input_ended:
            break;
    }
    return EntryCheck::input_ended;
}
