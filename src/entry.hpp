#pragma once

#include "console.hpp"
#include "date_triple.hpp"

enum class EntryCheck {
    compute_date,  // the year passed: compute the date as it now stands
    skip_date,     // the year failed: no weekday belongs to this date
    input_ended,   // the input ended at a re-entry prompt: the date is dropped
};

// Checks month (1 to 12), day (1 to 31) and year (1753 on), in that order. For each field out of range
// it writes "INCORRECT ENTRY", asks once more and puts the answer in place as typed, unchecked.
// Returns: whether the date is computed, which only the year check decides.
EntryCheck check_entries(Console& console, DateTriple& date);
