// The program's calls into a POSIX system.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "os.hpp"
#include "os_platform.hpp"

// A 32-bit build must be told to use 64-bit file offsets, or a results file past 2 GiB cannot be appended to.
static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace os {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void record_signal(int signal_number) {
    arrived_signal = signal_number;
}

constexpr std::string_view planted_link = "it is another user's link in a directory that everyone may write";

std::string reason_for(int error_number) {
    return std::strerror(error_number);
}

// Waits until a descriptor that was found not ready (it is non-blocking) is ready for `events`, or until
// a signal arrives.
void wait_until_ready(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    (void)poll(&ready, 1, -1);
}

// Returns: what `transfer` (one read or write) gave: a count, or -1 with errno set. A transfer that was
// interrupted is made again, and one that found the non-blocking descriptor not ready waits for it first.
template <typename Transfer>
ssize_t transfer_once(int descriptor, short ready_for, Transfer transfer) {
    for (;;) {
        const ssize_t count = transfer();
        if (count >= 0) [[likely]] {
            return count;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_until_ready(descriptor, ready_for);
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

// Returns: the number of characters one write took, or -1 with errno set.
ssize_t write_or_fail(int descriptor, std::string_view text) {
    return transfer_once(descriptor, POLLOUT, [=] { return write(descriptor, text.data(), text.size()); });
}

// Returns: why a regular file took only part of a write that ended at `end`: the process's file size
// limit when the write reached it, otherwise a full disk. A short write gives no reason of its own.
int short_write_reason(off_t end) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(end) >= limit.rlim_cur) {
        return EFBIG;
    }
    return ENOSPC;
}

// Returns: the directory that holds `path`.
std::string directory_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

// Returns: whether the symbolic link `link` at `path` may be followed: anywhere but in a sticky directory
// that everyone may write, and there only when it belongs to this user or to the directory's owner.
bool may_follow(const char* path, const struct stat& link) {
    struct stat directory {};
    if (stat(directory_of(path).c_str(), &directory) == -1) {
        return false;
    }
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

// Returns: whether the regular file open as `descriptor` at `path` is not empty and its last character is
// not a line feed. A file that cannot be read is taken to end with one.
bool ends_mid_line(const char* path, int descriptor) {
    struct stat written {};
    if (fstat(descriptor, &written) == -1 || !S_ISREG(written.st_mode) || written.st_size == 0) {
        return false;
    }
    const int reader = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (reader == -1) {
        return false;
    }
    struct stat read {};
    char last = '\n';
    if (fstat(reader, &read) == 0 && read.st_dev == written.st_dev && read.st_ino == written.st_ino) {
        (void)pread(reader, &last, 1, written.st_size - 1);
    }
    close(reader);
    return last != '\n';
}

}  // namespace

void prepare_standard_streams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            (void)open("/dev/null", O_RDWR);  // the lowest free descriptor: this one
        }
    }
    (void)signal(SIGPIPE, SIG_IGN);
    (void)signal(SIGXFSZ, SIG_IGN);

    // Without SA_RESTART a read that waits is interrupted, and read_some ends the program there. A write
    // goes on to its end: a regular file's write is not interrupted by a caught signal, and a pipe's or a
    // terminal's is made again for the rest.
    struct sigaction record {};
    record.sa_handler = record_signal;
    sigemptyset(&record.sa_mask);
    for (const int signal_number : ending_signals) {
        struct sigaction at_start {};
        if (sigaction(signal_number, nullptr, &at_start) == 0 && at_start.sa_handler != SIG_IGN) {
            (void)sigaction(signal_number, &record, nullptr);
        }
    }
}

AppendingFile open_for_appending(const char* path, std::string& reason) {
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat name {};
    if (lstat(path, &name) == 0 && S_ISLNK(name.st_mode)) {
        if (!may_follow(path, name)) {
            reason = planted_link;
            return {};
        }
    } else {
        flags |= O_NOFOLLOW;  // a link put there from now on is not followed
    }
    const int descriptor = open(path, flags, 0666);
    if (descriptor == -1) {
        reason = errno == ELOOP && (flags & O_NOFOLLOW) != 0 ? std::string(planted_link) : reason_for(errno);
        return {};
    }
    const int status_flags = fcntl(descriptor, F_GETFL);
    if (status_flags == -1 || fcntl(descriptor, F_SETFL, status_flags & ~O_NONBLOCK) == -1) {
        reason = reason_for(errno);
        close(descriptor);
        return {};
    }
    return {descriptor, ends_mid_line(path, descriptor)};
}

bool write_all(int descriptor, const char* text, std::size_t size, std::string& reason) {
    return platform::write_rest(descriptor, {text, size}, reason);  // a line feed ends a line here
}

std::size_t platform::write_once(int descriptor, std::string_view text, std::string& reason) {
    const ssize_t written = write_or_fail(descriptor, text);
    if (written <= 0) [[unlikely]] {
        reason = reason_for(written == 0 ? EIO : errno);
        return 0;
    }
    return static_cast<std::size_t>(written);
}

bool append_whole(int descriptor, const char* text, std::size_t size, std::string& reason) {
    const ssize_t written = write_or_fail(descriptor, {text, size});
    if (written == static_cast<ssize_t>(size)) [[likely]] {
        return true;
    }
    if (written == -1) {
        reason = reason_for(errno);
        return false;
    }
    struct stat file {};
    if (fstat(descriptor, &file) == -1 || !S_ISREG(file.st_mode)) {
        // A pipe or a device cannot be cut back: the best left is to finish the line.
        return platform::write_rest(descriptor, {text + written, size - static_cast<std::size_t>(written)},
                                    reason);
    }
    const off_t end = lseek(descriptor, 0, SEEK_CUR);  // appending leaves the offset after this write
    if (end != -1 && file.st_size == end) {            // nobody has appended after it
        (void)ftruncate(descriptor, end - written);
    }
    reason = reason_for(short_write_reason(end));
    return false;
}

bool flush_and_close(int descriptor, std::string& reason) {
    // A FIFO or a device cannot be flushed (EINVAL), nor a file on a read-only file system (EROFS).
    bool kept = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
    if (!kept) {
        reason = reason_for(errno);
    }
    // After an interrupted close the descriptor is closed all the same; what it reports is no failure.
    if (close(descriptor) == -1 && errno != EINTR && kept) {
        reason = reason_for(errno);
        kept = false;
    }
    return kept;
}

std::ptrdiff_t read_some(int descriptor, char* buffer, std::size_t capacity) {
    return transfer_once(descriptor, POLLIN, [=] {
        end_if_signalled();  // before each wait for input, and after each interrupted one
        return read(descriptor, buffer, capacity);
    });
}

volatile std::sig_atomic_t arrived_signal = 0;

void end_as_signalled() {
    const int signal_number = arrived_signal;
    (void)signal(signal_number, SIG_DFL);
    (void)raise(signal_number);
    _exit(128 + signal_number);  // not reached: the default action of each of them ends the program
}

}  // namespace os
