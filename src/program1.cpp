// Asks for dates on the console, tells the weekday of each, and appends the results to morvinta.txt.

#include <iostream>

#include "descriptor_buffers.hpp"
#include "dialogue.hpp"
#include "os.hpp"
#include "results_file.hpp"
#include "warning.hpp"

int main() {
    os::prepare_standard_streams();
    ResultsFile results(results_file_name, std::cerr);
    DescriptorOutputBuffer console_output(os::standard_output, os::write_all, [](const std::string& reason) {
        write_warning(std::cerr, "write to standard output", reason, "the run goes on without it");
    });
    DescriptorInputBuffer console_input(os::standard_input);
    std::ostream console_out(&console_output);
    std::istream console_in(&console_input);
    console_in.tie(&console_out);  // each prompt is on the screen before its answer is read
    run_dialogue(console_in, console_out, results.stream(), [&results] { results.close(); });
    os::end_if_signalled();  // one that came after the last read
    return 0;
}
