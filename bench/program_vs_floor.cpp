// Times the whole program on piped dates, in alternating runs, against the copy floor (a program that
// reads the same input and writes as many console and results bytes from memory, with the same flushes)
// and against GNU `date -f FILE +%A` on the same dates; prints the medians and the median ratios, at
// 100,000 and at 1,000,000 dates.
// Usage: program_vs_floor PROGRAM FLOOR [RUNS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Measurement {
    double seconds = 0;
    long peak_kib = 0;
};

// Writes `dates` valid dates for the program, each answered with y but the last, then the final letter;
// and the same dates for `date -f`, one YYYY-MM-DD a line.
void write_inputs(const fs::path& dialogue, const fs::path& for_date, long dates) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> month(1, 12), day(1, 28), year(1753, 2400);
    std::ofstream input(dialogue);
    std::ofstream lines(for_date);
    for (long i = 0; i < dates; ++i) {
        const int m = month(random), d = day(random), y = year(random);
        input << m << '\n' << d << '\n' << y << '\n' << (i + 1 < dates ? "y\n" : "n\n");
        char line[32];
        std::snprintf(line, sizeof line, "%d-%02d-%02d\n", y, m, d);
        lines << line;
    }
    input << "q\n";
}

// Runs `command` in `directory` with standard input from `input` and standard output to `output`, the
// results file removed first.
Measurement run(const std::vector<std::string>& command, const fs::path& directory, const fs::path& input,
                const fs::path& output) {
    fs::remove(directory / "morvinta.txt");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        std::vector<char*> argv;
        argv.reserve(command.size() + 1);
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        std::exit(1);
    }
    return {elapsed.count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times the three on `dates` dates in `directory`, `runs` times each in turn, and prints the figures.
void compare(const std::string& program, const std::string& floor, const fs::path& directory, long dates,
             int runs) {
    const fs::path input = directory / "input";
    const fs::path for_date = directory / "dates";
    const fs::path console = directory / "console";
    write_inputs(input, for_date, dates);
    const Measurement warm_up = run({program}, directory, input, console);
    const std::string console_bytes = std::to_string(fs::file_size(console));
    const std::string results_bytes = std::to_string(fs::file_size(directory / "morvinta.txt"));

    std::vector<double> program_seconds, floor_seconds, date_seconds, to_floor, date_to_program;
    long peak_kib = warm_up.peak_kib;
    for (int i = 0; i < runs; ++i) {
        const Measurement measured = run({program}, directory, input, console);
        const Measurement floor_measured =
            run({floor, console_bytes, results_bytes}, directory, input, console);
        const Measurement date_measured =
            run({"date", "-f", for_date.string(), "+%A"}, directory, input, directory / "weekdays");
        program_seconds.push_back(measured.seconds);
        floor_seconds.push_back(floor_measured.seconds);
        date_seconds.push_back(date_measured.seconds);
        to_floor.push_back(measured.seconds / floor_measured.seconds);
        date_to_program.push_back(date_measured.seconds / measured.seconds);
        peak_kib = std::max(peak_kib, measured.peak_kib);
    }
    std::printf("%ld dates piped in, %d alternating runs each\n", dates, runs);
    std::printf("  program1:   median %.4f s, peak memory %ld KiB\n", median(program_seconds), peak_kib);
    std::printf("  copy floor: median %.4f s\n", median(floor_seconds));
    std::printf("  date -f:    median %.4f s\n", median(date_seconds));
    std::printf("  program1 / copy floor: median %.3f (min %.3f, max %.3f)\n", median(to_floor),
                *std::min_element(to_floor.begin(), to_floor.end()),
                *std::max_element(to_floor.begin(), to_floor.end()));
    std::printf("  date -f / program1:    median %.1f (min %.1f, max %.1f)\n", median(date_to_program),
                *std::min_element(date_to_program.begin(), date_to_program.end()),
                *std::max_element(date_to_program.begin(), date_to_program.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM FLOOR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    const std::string floor = fs::absolute(argv[2]).string();
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;

    const fs::path directory = fs::temp_directory_path() / ("program1-bench-" + std::to_string(getpid()));
    fs::create_directories(directory);
    for (const long dates : {100000L, 1000000L}) {
        compare(program, floor, directory, dates, runs);
    }
    fs::remove_all(directory);
    return 0;
}
