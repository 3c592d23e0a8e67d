// Asks for dates on the console, tells the weekday of each, and appends the results to morvinta.txt.

#include <fstream>
#include <iostream>

#include "dialogue.hpp"
#include "report.hpp"

int main() {
    std::ios::sync_with_stdio(false);  // the console streams keep their own buffers; cin stays tied to cout
    std::ofstream results = open_results_file(std::cerr);
    run_dialogue(std::cin, std::cout, results, std::cerr, [&results] { results.close(); });
    return 0;
}
