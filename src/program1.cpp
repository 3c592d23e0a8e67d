// Asks for dates on the console, tells the weekday of each, and appends the results to morvinta.txt.

#include <iostream>
#include <string_view>

#include "descriptor_buffers.hpp"
#include "dialogue.hpp"
#include "os.hpp"
#include "results_file.hpp"
#include "warning.hpp"

namespace {

// What the console's input is tied to: before each answer is read, it shows what the console holds (the
// prompt) and then ends the program if SIGINT, SIGTERM or SIGHUP has arrived. So the date reported before
// the signal is whole on the console and in the results file, and no further answer is taken, not even
// one already read ahead into the input buffer.
class BeforeEachAnswer final : public std::streambuf {
public:
    explicit BeforeEachAnswer(DescriptorOutputBuffer& console) : console_(console) {}

protected:
    int sync() override {
        const int shown = console_.pubsync();
        os::end_if_signalled();
        return shown;
    }

private:
    DescriptorOutputBuffer& console_;  // final: its flush is called directly
};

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
    DescriptorOutputBuffer console_output(os::standard_output, os::write_all, [](const std::string& reason) {
        write_warning(std::cerr, "write to standard output", reason, "the run goes on without it");
    });
    DescriptorInputBuffer console_input(os::standard_input);
    std::ostream console_out(&console_output);
    std::istream console_in(&console_input);
    BeforeEachAnswer before_each_answer(console_output);
    std::ostream prompt_shown(&before_each_answer);
    console_in.tie(&prompt_shown);  // each prompt is on the screen before its answer is read
    run_dialogue(console_in, console_out, results.stream(), [&results] { results.close(); });
    os::end_if_signalled();  // one that came after the last read
    return 0;
}
