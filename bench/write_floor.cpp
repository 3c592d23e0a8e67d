// The floor for timing the dialogue: per date, exactly the writes the dialogue must make (three prompts,
// the console result line, the results-file line, the continue question), and at the end the flush of the
// results file to the disk, and of its directory when the file was new, and nothing else: no input is
// read, nothing computed or formatted.
// Usage: write_floor DATES

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

void write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long dates = argc > 1 ? std::atol(argv[1]) : 100000;
    const bool created = access("morvinta.txt", F_OK) != 0;
    const int results = open("morvinta.txt", O_WRONLY | O_CREAT | O_APPEND, 0666);
    for (long i = 0; i < dates; ++i) {
        write_all(1, "Please enter a number for the month of a given date: ");
        write_all(1, "Please enter a number for the day of a given date: ");
        write_all(1, "Please enter a number for the year of a given date: ");
        write_all(1, "_______________6/15/2026...... falls on a Monday\n");
        write_all(results, "...............6/15/2026...... falls on a Monday\n");
        write_all(1, "Would you like to continue? (y/n)");
    }
    fsync(results);
    close(results);
    if (created) {
        const int directory = open(".", O_RDONLY | O_DIRECTORY);
        fsync(directory);
        close(directory);
    }
    return 0;
}
