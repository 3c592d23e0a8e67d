// Asks for dates on the console, tells the weekday of each, and appends the results to morvinta.txt.

#include <iostream>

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

}  // namespace

int main() {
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
