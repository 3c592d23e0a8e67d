// Asks for dates on the console, tells the weekday of each, and appends the results to morvinta.txt.

#include <algorithm>
#include <string>
#include <string_view>

#include "arguments.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "ending.hpp"
#include "os.hpp"
#include "results_file.hpp"
#include "warning.hpp"

namespace {

// Where the manual is, as the help names it: in the .tar.gz's program, where the unpacked archive holds it.
#ifdef PROGRAM1_MANUAL_IN_ARCHIVE
constexpr std::string_view where_the_manual_is =
    "man -l share/man/man1/program1.1.gz, in the folder the archive unpacked to";
#else
const std::string_view where_the_manual_is = os::where_the_manual_is;
#endif

const std::string usage =
    "Usage: program1 [OPTION]...\n"
    "Ask for a month, a day and a year, and tell on which day of the week the date\n"
    "falls in the Gregorian calendar; ask for another date while the answer is y.\n"
    "Every computed date and each run's count of dates are appended to the file\n"
    "morvinta.txt in the working directory, kept from run to run.\n"
    "\n"
    "Options:\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "The manual: " +
    std::string(where_the_manual_is) + "\n";

constexpr std::string_view version = "program1 " PROGRAM1_VERSION
                                     "\n"
                                     "Copyright (C) 2026 The program1 authors\n"
                                     "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                     "This is free software: you are free to change and redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes `text` to standard output. Returns: the exit status: 0, or 1 once standard error says why the
// text could not be written (a full disk, a closed output).
int show(std::string_view text) {
    std::string reason;
    if (os::write_all(os::standard_output, text, os::is_regular_file(os::standard_output), reason) ==
        text.size()) {
        return 0;
    }
    write_diagnostic("write error: " + reason);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    os::make_failed_writes_errors();  // a reader gone is a write error told, for every text written
    // Answered before anything is read or any file touched.
    const CommandLine command_line = read_command_line({argv + std::min(argc, 1), argv + argc});
    switch (command_line.action) {
        case CommandLine::Action::show_help:
            return show(usage);
        case CommandLine::Action::show_version:
            return show(version);
        case CommandLine::Action::refuse:
            write_diagnostic(command_line.complaint + "\nTry 'program1 --help' for more information.");
            return 2;
        case CommandLine::Action::run_dialogue:
            break;
    }
    os::open_standard_streams();
    ending::catch_signals();
    ResultsFile results(results_file_name);
    Console console{Reader(os::standard_input,
                           [](const std::string& reason) {
                               write_warning("read standard input", reason, "taken as the end of the input");
                           }),
                    Writer(os::standard_output, os::is_regular_file(os::standard_output), os::write_all,
                           [](const std::string& reason) {
                               if (reason != os::reader_gone) {  // a reader that quit wants no more
                                   write_warning("write to standard output", reason,
                                                 "the run goes on without it");
                               }
                           })};
    ending::say_last_words_from(console.out);
    run_dialogue(console, results.writer(), [&results] { results.close(); });
    ending::end_at_once_from_now();  // one that came after the last answer, or comes while it exits
    return 0;
}
