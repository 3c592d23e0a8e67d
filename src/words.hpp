#pragma once

// The program's own words, each once: what the dialogue says, in both ways of taking a date. Any of them
// may be changed to any length; the fast case sizes its moves from them when it is compiled.

#include <array>
#include <string_view>

namespace words {

inline constexpr std::string_view opening =
    "This program asks you for the numerical month, day, and year.\n"
    "Then it determines the day of the week of that date.\n";

inline constexpr std::string_view month_prompt = "Please enter a number for the month of a given date: ";
inline constexpr std::string_view day_prompt = "Please enter a number for the day of a given date: ";
inline constexpr std::string_view year_prompt = "Please enter a number for the year of a given date: ";

// Before a field out of range is asked for once more, on a line of its own.
inline constexpr std::string_view incorrect_entry = "INCORRECT ENTRY\n";
inline constexpr std::string_view month_reentry = "Please enter a number from 1 to 12 to signify the month: ";
inline constexpr std::string_view day_reentry = "Please enter a number from 1 to 31 for the day: ";
inline constexpr std::string_view year_reentry =
    "Please enter a 4 digit number greater than 1753 for the year: ";

// For weekday codes 1 (Sunday) to 7 (Saturday): the end of the result line, right-aligned in dots.
inline constexpr std::array<std::string_view, 7> weekday_phrases = {
    " falls on a Sunday",   " falls on a Monday", " falls on a Tuesday",  " falls on a Wednesday",
    " falls on a Thursday", " falls on a Friday", " falls on a Saturday",
};

// A date whose year failed its check, or whose weekday code names no day.
inline constexpr std::string_view error_line = "ERROR! Incorrect date value processed.\n";

inline constexpr std::string_view continue_question = "Would you like to continue? (y/n)";

// The summary, around the count of dates: "\tThere was 1 date processed!\n", "\tThere were 2 dates ...".
inline constexpr std::string_view one_date_before_count = "\tThere was ";
inline constexpr std::string_view one_date_after_count = " date processed!\n";
inline constexpr std::string_view dates_before_count = "\tThere were ";
inline constexpr std::string_view dates_after_count = " dates processed!\n";

inline constexpr std::string_view closing =
    "This is the end of the program.\n"
    "Type a letter and hit enter\n\n";
inline constexpr std::string_view last_letter_prompt = "Have a great day!";

}  // namespace words
