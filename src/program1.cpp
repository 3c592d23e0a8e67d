// Asks for dates on the console, tells the weekday of each, and appends the results to morvinta.txt.

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <iostream>

#include "dialogue.hpp"
#include "report.hpp"

namespace {

// Puts /dev/null on any of standard input, output and error that the program was started without, so
// that the results file cannot be opened on one of them and take in console text.
void keep_standard_descriptors_taken() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", O_RDWR);  // the lowest free descriptor: this one
        }
    }
}

}  // namespace

int main() {
    keep_standard_descriptors_taken();
    std::ios::sync_with_stdio(false);  // the console streams keep their own buffers; cin stays tied to cout
    std::ofstream results = open_results_file(std::cerr);
    run_dialogue(std::cin, std::cout, results, std::cerr, [&results] { results.close(); });
    return 0;
}
