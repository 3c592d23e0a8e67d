// Times whole Release programs on piped dates, in alternating runs, against the copy floor (a plain C
// program, linked statically, that reads the same input and writes as many console and results bytes
// from memory, with the same flushes) and against GNU `date -f FILE +%A` on the same dates; with the
// console on a file and on a pipe that this program drains. Before each run every output file is
// truncated or removed and the disks are synced, so the clock times only the run. Prints the medians, the
// median ratios with their spread, and the machine's load; then the programs' peak memory from 1,000 to
// 10,000,000 dates.
// Usage: program_vs_floor FLOOR PROGRAM... [--runs N] (a PROGRAM that is not built is left out, with a word)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Console { file, pipe };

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

// Runs `command` in `directory` with standard input from `input` and standard output to the file
// `output` (truncated first) or to a pipe drained here, the results file removed first and the disks
// synced before the clock starts.
Measurement run(const std::vector<std::string>& command, const fs::path& directory, const fs::path& input,
                const fs::path& output, Console console) {
    fs::remove(directory / "morvinta.txt");
    const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
    int out = -1;
    int drained = -1;
    if (console == Console::file) {
        out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } else {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) {
            drained = ends[0];
            out = ends[1];
        }
    }
    if (in < 0 || out < 0) {
        std::perror("bench input or output");
        std::exit(1);
    }
    sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(directory.c_str()) != 0) {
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
    close(out);
    if (drained != -1) {
        static char sink[1 << 16];
        while (read(drained, sink, sizeof sink) > 0) {
        }
        close(drained);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    close(in);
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

// Prints the median of `values`, with their least and greatest.
void print_spread(const char* label, const std::vector<double>& values) {
    std::printf("  %-40s median %.3f (min %.3f, max %.3f)\n", label, median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}

// Returns: the load averages over 1, 5 and 15 minutes, as one text.
std::string load() {
    double averages[3] = {0, 0, 0};
    if (getloadavg(averages, 3) != 3) {
        return "unknown";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", averages[0], averages[1], averages[2]);
    return text;
}

// Times each program, the floor and `date -f` on `dates` dates in `directory`, `runs` times each in turn,
// with the console on `console`, and prints the figures.
void compare(const std::vector<std::string>& programs, const std::string& floor, const fs::path& directory,
             long dates, int runs, Console console) {
    const fs::path input = directory / "input";
    const fs::path for_date = directory / "dates";
    const fs::path output = directory / "console";
    write_inputs(input, for_date, dates);
    (void)run({programs[0]}, directory, input, output, Console::file);  // its sizes, and a warm cache
    const std::string console_bytes = std::to_string(fs::file_size(output));
    const std::string results_bytes = std::to_string(fs::file_size(directory / "morvinta.txt"));

    std::printf("%ld dates piped in, console to a %s, %d alternating runs each; load before: %s\n", dates,
                console == Console::file ? "file" : "pipe", runs, load().c_str());
    std::vector<std::vector<double>> seconds(programs.size()), to_floor(programs.size()),
        date_to(programs.size());
    std::vector<double> floor_seconds, date_seconds;
    for (int i = 0; i < runs; ++i) {
        const double floor_time =
            run({floor, console_bytes, results_bytes}, directory, input, output, console).seconds;
        const double date_time =
            run({"date", "-f", for_date.string(), "+%A"}, directory, input, directory / "weekdays", console)
                .seconds;
        floor_seconds.push_back(floor_time);
        date_seconds.push_back(date_time);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const double program_time = run({programs[p]}, directory, input, output, console).seconds;
            seconds[p].push_back(program_time);
            to_floor[p].push_back(program_time / floor_time);
            date_to[p].push_back(date_time / program_time);
        }
    }
    std::printf("  copy floor: median %.4f s; date -f: median %.4f s\n", median(floor_seconds),
                median(date_seconds));
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("  %s: median %.4f s\n", programs[p].c_str(), median(seconds[p]));
        print_spread("its time / the copy floor's:", to_floor[p]);
        print_spread("date -f's time / its time:", date_to[p]);
    }
    std::printf("  load after: %s\n", load().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    int runs = 21;
    if (const auto flag = std::find(words.begin(), words.end(), "--runs");
        flag != words.end() && flag + 1 != words.end()) {
        runs = std::max(1, std::atoi((flag + 1)->c_str()));
        words.erase(flag, flag + 2);
    }
    if (words.size() < 2) {
        std::fprintf(stderr, "usage: %s FLOOR PROGRAM... [--runs N]\n", argv[0]);
        return 2;
    }
    const std::string floor = fs::absolute(words[0]).string();
    std::vector<std::string> programs;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (access(words[i].c_str(), X_OK) != 0) {
            std::printf("%s is not built: left out\n", words[i].c_str());
            continue;
        }
        programs.push_back(fs::absolute(words[i]).string());
    }
    if (programs.empty()) {
        std::fprintf(stderr, "no program to time\n");
        return 2;
    }

    const fs::path directory = fs::temp_directory_path() / ("program1-bench-" + std::to_string(getpid()));
    fs::create_directories(directory);
    for (const Console console : {Console::file, Console::pipe}) {
        compare(programs, floor, directory, 100000, runs, console);
    }
    compare(programs, floor, directory, 1000000, std::max(1, runs / 3), Console::file);

    // Peak memory, with the console drained through a pipe: flat when it does not grow with the dates.
    std::printf("peak memory (KiB), console to a pipe:\n");
    for (const long dates : {1000L, 100000L, 1000000L, 10000000L}) {
        write_inputs(directory / "input", directory / "dates", dates);
        std::printf("  %8ld dates:", dates);
        for (const std::string& program : programs) {
            std::printf(" %ld",
                        run({program}, directory, directory / "input", directory / "console", Console::pipe)
                            .peak_kib);
        }
        std::printf("\n");
    }
    fs::remove_all(directory);
    return 0;
}
