// The program's calls into a POSIX system.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "os.hpp"
#include "os_test_seam.hpp"

// A 32-bit build must be told to use 64-bit file offsets, or a results file past 2 GiB cannot be appended to.
static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace os {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Set while the program waits (for input, or in a write that may wait and has taken nothing yet): an
// ending signal then ends it at once.
volatile std::sig_atomic_t waiting = 0;

// Restores the signal's default action and raises it: at once outside the handler, and as the handler
// returns inside it (the signal is blocked there until then). Both calls are safe in a signal handler.
void raise_as_default(int signal_number) {
    (void)signal(signal_number, SIG_DFL);
    (void)raise(signal_number);
}

extern "C" void on_ending_signal(int signal_number) {
    arrived_signal = signal_number;
    if (waiting != 0) {
        raise_as_default(signal_number);
    }
}

// Returns: what `call` (one read, write or wait for readiness) returned, made while an ending signal ends
// the program at once; one that came before ends it here, so none can slip in between the look and the wait.
template <typename Call>
auto while_waiting(Call call) {
    waiting = 1;
    end_if_signalled();
    const auto result = call();
    waiting = 0;
    return result;
}

constexpr std::string_view planted_link = "it is another user's link in a directory that everyone may write";

std::string reason_for(int error_number) {
    return std::strerror(error_number);
}

// Returns: what `write` returned for `text`, made while an ending signal ends the program at once when the
// write may wait.
ssize_t write_text(int descriptor, std::string_view text, bool may_wait) {
    if (!may_wait) {
        return write(descriptor, text.data(), text.size());
    }
    return while_waiting([=] {
        test_seam::stop_if_asked("before-write");  // between the look for a signal and the wait
        return write(descriptor, text.data(), text.size());
    });
}

// Returns: what write_once returns, for a write that failed with `written` -1: one interrupted is made
// again once no ending signal is recorded, and one that found the descriptor not ready (it is non-blocking)
// is made again once it is ready, waiting as a write that may wait does.
ssize_t write_again(int descriptor, std::string_view text, bool may_wait, ssize_t written) {
    while (written == -1 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        if (errno == EINTR) {
            end_if_signalled();
        } else {
            pollfd ready{descriptor, POLLOUT, 0};
            (void)while_waiting([&] { return poll(&ready, 1, -1); });
        }
        written = write_text(descriptor, text, may_wait);
    }
    return written;
}

// Returns: what one write took, or -1 with errno set.
inline ssize_t write_once(int descriptor, std::string_view text, bool may_wait) {
    const ssize_t written = write_text(descriptor, text, may_wait);
    return written >= 0 ? written : write_again(descriptor, text, may_wait, written);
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

    // One ending signal at a time: each blocks the others while its handler runs.
    struct sigaction record {};
    record.sa_handler = on_ending_signal;
    sigemptyset(&record.sa_mask);
    for (const int signal_number : ending_signals) {
        sigaddset(&record.sa_mask, signal_number);
    }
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
    return {descriptor, ends_mid_line(path, descriptor), write_may_wait(descriptor)};
}

bool write_may_wait(int descriptor) {
    struct stat file {};
    return fstat(descriptor, &file) == -1 || !S_ISREG(file.st_mode);
}

bool write_all(int descriptor, std::string_view text, bool may_wait, std::string& reason) {
    while (!text.empty()) {
        const ssize_t written = write_once(descriptor, text, may_wait);
        if (written <= 0) {
            reason = reason_for(written == 0 ? EIO : errno);
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool append_whole(int descriptor, std::string_view text, bool may_wait, std::string& reason) {
    const ssize_t written = write_once(descriptor, text, may_wait);
    if (written == static_cast<ssize_t>(text.size())) {
        return true;
    }
    if (written == -1) {
        reason = reason_for(errno);
        return false;
    }
    if (may_wait) {
        // A pipe or a device cannot be cut back: the best left is to finish the line.
        return write_all(descriptor, text.substr(static_cast<std::size_t>(written)), may_wait, reason);
    }
    struct stat file {};
    const off_t end = lseek(descriptor, 0, SEEK_CUR);  // appending leaves the offset after this write
    if (end != -1 && fstat(descriptor, &file) == 0 && file.st_size == end) {  // nobody has appended after it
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
    for (;;) {
        const ssize_t got = while_waiting([=] {
            test_seam::stop_if_asked("before-read");  // between the look for a signal and the wait
            return read(descriptor, buffer, capacity);
        });
        test_seam::stop_if_asked("after-read");
        if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return got;
        }
        if (errno != EINTR) {  // a non-blocking descriptor with nothing in it yet
            pollfd ready{descriptor, POLLIN, 0};
            (void)while_waiting([&] { return poll(&ready, 1, -1); });
        }
    }
}

volatile std::sig_atomic_t arrived_signal = 0;

void end_as_signalled() {
    const int signal_number = arrived_signal;
    raise_as_default(signal_number);
    _exit(128 + signal_number);  // not reached: the default action of each of them ends the program
}

#ifdef PROGRAM1_TEST_SEAMS
void test_seam::stop_if_asked(const char* point) {
    static const char* const asked = std::getenv("PROGRAM1_TEST_STOP");
    if (asked != nullptr && std::strcmp(asked, point) == 0) {
        (void)raise(SIGSTOP);
    }
}
#endif

}  // namespace os
