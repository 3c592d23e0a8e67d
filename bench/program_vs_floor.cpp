// Times the whole program on piped dates against the floor program that makes only the writes the
// dialogue requires, in alternating runs, and prints the medians and the median ratio.
// Usage: program_vs_floor PROGRAM FLOOR [DATES] [RUNS]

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

// Writes `dates` valid dates, each answered with y but the last, then the final letter.
void write_dialogue_input(const fs::path& path, long dates) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> month(1, 12), day(1, 28), year(1753, 2400);
    std::ofstream input(path);
    for (long i = 0; i < dates; ++i) {
        input << month(random) << '\n'
              << day(random) << '\n'
              << year(random) << '\n'
              << (i + 1 < dates ? "y\n" : "n\n");
    }
    input << "q\n";
}

// Runs `command` in `directory` with standard input from `input` and standard output to `output`.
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
        execv(argv[0], argv.data());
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM FLOOR [DATES] [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    const std::string floor = fs::absolute(argv[2]).string();
    const long dates = argc > 3 ? std::atol(argv[3]) : 100000;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 15;

    const fs::path directory = fs::temp_directory_path() / ("program1-bench-" + std::to_string(getpid()));
    fs::create_directories(directory);
    write_dialogue_input(directory / "input", dates);
    write_dialogue_input(directory / "input-tenth", dates / 10);
    const fs::path console = directory / "console";

    run({program}, directory, directory / "input", console);  // warm-up
    std::vector<double> program_seconds, floor_seconds, ratios;
    long program_peak_kib = 0;
    for (int i = 0; i < runs; ++i) {
        const Measurement measured = run({program}, directory, directory / "input", console);
        const Measurement floor_measured =
            run({floor, std::to_string(dates)}, directory, directory / "input", console);
        program_seconds.push_back(measured.seconds);
        floor_seconds.push_back(floor_measured.seconds);
        ratios.push_back(measured.seconds / floor_measured.seconds);
        program_peak_kib = std::max(program_peak_kib, measured.peak_kib);
    }
    const Measurement tenth = run({program}, directory, directory / "input-tenth", console);
    fs::remove_all(directory);

    std::printf("%ld dates piped in, %d alternating runs each\n", dates, runs);
    std::printf("program1: median %.3f s\n", median(program_seconds));
    std::printf("floor:    median %.3f s\n", median(floor_seconds));
    std::printf("ratio program1/floor: median %.3f (min %.3f, max %.3f)\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("program1 peak memory: %ld KiB at %ld dates, %ld KiB at %ld dates\n", tenth.peak_kib,
                dates / 10, program_peak_kib, dates);
    return 0;
}
