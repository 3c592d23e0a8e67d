// Asks for dates on the console, tells the weekday of each, and appends the results to morvinta.txt.

#include <iostream>
#include <string_view>

#include "console.hpp"
#include "dialogue.hpp"
#include "os.hpp"
#include "results_file.hpp"
#include "warning.hpp"

namespace {

constexpr std::string_view usage =
    "Usage: program1\n"
    "Asks for a month, a day and a year, tells on which day of the week the date falls,\n"
    "and asks for another date while you answer y. It takes no arguments.\n"
    "Every computed date and each run's count of dates are appended to morvinta.txt\n"
    "in the directory it is started from.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual: man program1\n";

}  // namespace

int main(int argc, char** argv) {
    // These two answer at once, with nothing read and no results file touched; any other argument is
    // ignored.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << usage << std::flush;
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "program1 " PROGRAM1_VERSION "\n" << std::flush;
        return 0;
    }
    os::prepare_standard_streams();
    ResultsFile results(results_file_name, std::cerr);
    const bool may_wait = os::write_may_wait(os::standard_output);
    Console console{Reader(os::standard_input), Writer(
                                                    [may_wait](std::string_view text, std::string& reason) {
                                                        return os::write_all(os::standard_output, text,
                                                                             may_wait, reason);
                                                    },
                                                    [](const std::string& reason) {
                                                        write_warning(std::cerr, "write to standard output",
                                                                      reason, "the run goes on without it");
                                                    })};
    run_dialogue(console, results.writer(), [&results] { results.close(); });
    os::end_if_signalled();  // one that came after the last answer
    return 0;
}
