// The floor for timing the dialogue: reads the same input, writes as many console and results-file bytes
// from memory in writes of 1 MiB, then flushes the results file to the disk, and its directory when the
// file was new, as the program must; nothing is parsed, computed or laid out.
// Usage: copy_floor CONSOLE_BYTES RESULTS_BYTES

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t write_size = std::size_t{1} << 20;

// Writes `bytes` bytes of `block` to `descriptor`, in writes of at most one block.
void write_bytes(int descriptor, const std::vector<char>& block, std::size_t bytes) {
    while (bytes > 0) {
        const ssize_t written = write(descriptor, block.data(), std::min(bytes, block.size()));
        if (written <= 0) {
            return;
        }
        bytes -= static_cast<std::size_t>(written);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const auto console_bytes = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const auto results_bytes = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    std::vector<char> block(write_size, '.');
    while (read(0, block.data(), block.size()) > 0) {
    }
    const bool created = access("morvinta.txt", F_OK) != 0;
    const int results = open("morvinta.txt", O_WRONLY | O_CREAT | O_APPEND, 0666);
    write_bytes(results, block, results_bytes);
    write_bytes(1, block, console_bytes);
    fsync(results);
    close(results);
    if (created) {
        const int directory = open(".", O_RDONLY | O_DIRECTORY);
        fsync(directory);
        close(directory);
    }
    return 0;
}
