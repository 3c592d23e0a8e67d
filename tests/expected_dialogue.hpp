#pragma once

// What the dialogue writes, for building expected transcripts.

#include <gtest/gtest.h>

#include <string>

namespace texts {

inline const std::string opening =
    "This program asks you for the numerical month, day, and year.\n"
    "Then it determines the day of the week of that date.\n";
inline const std::string month_prompt = "Please enter a number for the month of a given date: ";
inline const std::string day_prompt = "Please enter a number for the day of a given date: ";
inline const std::string year_prompt = "Please enter a number for the year of a given date: ";
inline const std::string date_prompts = month_prompt + day_prompt + year_prompt;
inline const std::string incorrect = "INCORRECT ENTRY\n";
inline const std::string month_reentry =
    incorrect + "Please enter a number from 1 to 12 to signify the month: ";
inline const std::string day_reentry = incorrect + "Please enter a number from 1 to 31 for the day: ";
inline const std::string year_reentry =
    incorrect + "Please enter a 4 digit number greater than 1753 for the year: ";
inline const std::string error_line = "ERROR! Incorrect date value processed.\n";
inline const std::string continue_question = "Would you like to continue? (y/n)";
inline const std::string end_lines =
    "This is the end of the program.\n"
    "Type a letter and hit enter\n\n"
    "Have a great day!";

inline std::string summary(long long count) {
    return count == 1 ? "\tThere was 1 date processed!\n"
                      : "\tThere were " + std::to_string(count) + " dates processed!\n";
}

// Everything after the last date: the summary and the closing lines.
inline std::string closing(long long count) {
    return summary(count) + end_lines;
}

inline const std::string monday_1753_console = "_______________1/1/1753...... falls on a Monday\n";
inline const std::string monday_1753_file = "               1/1/1753...... falls on a Monday\n";
// The same line after the first in a run's results file: the month is padded with dots.
inline const std::string later_monday_1753_file = "...............1/1/1753...... falls on a Monday\n";

}  // namespace texts

// One dialogue and what it must write.
struct DialogueCase {
    const char* name;
    std::string input;
    std::string console;
    std::string results;
    friend void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }
};

inline std::string case_name(const testing::TestParamInfo<DialogueCase>& param_info) {
    return param_info.param.name;
}
