/* The floor for timing the dialogue: reads the same input, writes as many console and results-file bytes
 * from memory in writes of 1 MiB, then flushes the results file to the disk, and its directory when the
 * file was new, as the program must; nothing is parsed, computed or laid out. Plain C, linked statically,
 * so that it pays no library's start-up.
 * Usage: copy_floor CONSOLE_BYTES RESULTS_BYTES */

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { write_size = 1 << 20 };

static char block[write_size];

/* Writes `bytes` bytes of the block to `descriptor`, in writes of at most one block. */
static void write_bytes(int descriptor, unsigned long long bytes) {
    while (bytes > 0) {
        const size_t size = bytes < write_size ? (size_t)bytes : (size_t)write_size;
        const ssize_t written = write(descriptor, block, size);
        if (written <= 0) {
            return;
        }
        bytes -= (unsigned long long)written;
    }
}

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const unsigned long long console_bytes = strtoull(argv[1], NULL, 10);
    const unsigned long long results_bytes = strtoull(argv[2], NULL, 10);
    while (read(0, block, sizeof block) > 0) {
    }
    memset(block, '.', sizeof block);
    const int created = access("morvinta.txt", F_OK) != 0;
    const int results = open("morvinta.txt", O_WRONLY | O_CREAT | O_APPEND, 0666);
    write_bytes(results, results_bytes);
    write_bytes(1, console_bytes);
    fsync(results);
    close(results);
    if (created) {
        const int directory = open(".", O_RDONLY | O_DIRECTORY);
        fsync(directory);
        close(directory);
    }
    return 0;
}
