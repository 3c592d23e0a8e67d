// The program's calls into a POSIX system: the writes that may or may not wait, the reads, the signals
// and the standard streams. The guarded open of the results file is in os_posix_open.cpp.

#include "os_posix.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "os.hpp"
#include "os_test_seam.hpp"

// A 32-bit build must be told to use 64-bit file offsets, or a results file past 2 GiB cannot be appended to.
static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace os {

using posix::reason_for;

const std::size_t atomic_write_size = PIPE_BUF;
const std::string_view help_switch;
const std::string_view where_the_manual_is =
    "man program1 once installed; in its sources, man -l doc/program1.1";

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Set while the program waits (for input, or in a write that may wait and has taken nothing yet): an
// ending signal then ends it at once.
volatile std::sig_atomic_t waiting = 0;

// What a wait does that finds an ending signal already arrived (see catch_ending_signals).
SignalBeforeWait signal_before_wait = nullptr;

// Hands an ending signal that has arrived to signal_before_wait; returns when none has.
void look_for_signal() {
    if (arrived_signal != 0 && signal_before_wait != nullptr) {
        signal_before_wait();
    }
}

// Restores the signal's default action and raises it: at once outside the handler, and as the handler
// returns inside it (the signal is blocked there until then). Both calls are safe in a signal handler.
void raise_as_default(int signal_number) {
    (void)signal(signal_number, SIG_DFL);
    (void)raise(signal_number);
}

// Records the first ending signal, the one the run ends by; a later one changes nothing. While the
// program waits, the first ends it at once (a later one that comes in its handler's wake raises the first
// again, so the run still ends by that).
extern "C" void on_ending_signal(int signal_number) {
    int none = 0;
    (void)arrived_signal.compare_exchange_strong(none, signal_number);
    if (waiting != 0) {
        raise_as_default(arrived_signal);
    }
}

// Returns: what `call` (one read, write or wait for readiness) returned, made while an ending signal ends
// the program at once; one that came before goes to signal_before_wait here, after the mark and before the
// wait, so none can slip in between the look and the wait.
template <typename Call>
auto while_waiting(Call call) {
    waiting = 1;
    look_for_signal();
    const auto result = call();
    waiting = 0;
    return result;
}

// Returns: what `write` returned for `text`, made while an ending signal ends the program at once when the
// write may wait (to anything but a regular file).
ssize_t write_text(int descriptor, std::string_view text, bool regular_file) {
    if (regular_file) {
        return write(descriptor, text.data(), text.size());
    }
    return while_waiting([=] {
        test_seam::signal_point("before-write");  // between the look for a signal and the wait
        return write(descriptor, text.data(), text.size());
    });
}

// Returns: whether a read or write that failed (errno set) may be made again: one that was interrupted,
// once no ending signal is recorded; one that found the descriptor not ready (it is non-blocking), once
// it is ready for `events`, waited for as any wait is. errno is left as it was when it may not.
bool ready_to_retry(int descriptor, short events) {
    if (errno == EINTR) {
        look_for_signal();
        return true;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{descriptor, events, 0};
        (void)while_waiting([&] { return poll(&ready, 1, -1); });
        return true;
    }
    return false;
}

// Returns: what one write took, made again while it was interrupted or found the descriptor not ready;
// -1 with errno set.
ssize_t write_once(int descriptor, std::string_view text, bool regular_file) {
    ssize_t written = write_text(descriptor, text, regular_file);
    while (written == -1 && ready_to_retry(descriptor, POLLOUT)) {
        written = write_text(descriptor, text, regular_file);
    }
    return written;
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

// Returns: a descriptor for the pipe, FIFO or terminal that `descriptor` writes to, with an open file
// description of its own that never waits (O_NONBLOCK), made once for each descriptor and kept until the
// program ends; -1 when the system refuses to reopen it (another user's pipe or terminal). Only for what
// has no offset: a reopened file would be written from its start.
int descriptor_for_writes_at_once(int descriptor) {
    struct Reopened {
        int descriptor;
        int unwaiting;
    };
    static Reopened reopened[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    for (Reopened& entry : reopened) {
        if (entry.descriptor == descriptor) {
            return entry.unwaiting;
        }
        if (entry.descriptor == -1) {
            const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
            entry = {descriptor, open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
            return entry.unwaiting;
        }
    }
    return -1;
}

// Returns: whether `descriptor` is the master side of a pseudo-terminal. Reopening a master through
// /proc/self/fd opens /dev/ptmx, which makes a new pseudo-terminal instead: a master is written as a
// device is.
bool is_terminal_master(int descriptor) {
    char slave_name[64];
    return ptsname_r(descriptor, slave_name, sizeof slave_name) == 0;
}

}  // namespace

void make_failed_writes_errors() {
    (void)signal(SIGPIPE, SIG_IGN);
    (void)signal(SIGXFSZ, SIG_IGN);
}

void open_standard_streams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            (void)open("/dev/null", O_RDWR);  // the lowest free descriptor: this one
        }
    }
}

void catch_ending_signals(SignalBeforeWait before_wait) {
    signal_before_wait = before_wait;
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

bool is_regular_file(int descriptor) {
    struct stat file {};
    return fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode);
}

std::size_t write_at_once(int descriptor, std::string_view text, std::string& reason) {
    // What each kind of output gets: a pipe or FIFO a piece of at most atomic_write_size whole or not at
    // all, a terminal any part of it, a regular file or anything else with an offset all of it, through the
    // descriptor itself, a descriptor not open for writing nothing. A pipe, FIFO or terminal is written
    // through an open file description of the program's own that does not wait, so the one it shares with
    // its parent keeps its flags (where the system refuses such a reopen, a pipe is written only while it
    // has room, a terminal not at all); a socket without waiting; another device, a terminal's master side
    // among them, only when its descriptor does not wait.
    struct stat file {};
    const int status_flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &file) == -1 || status_flags == -1) {
        reason = reason_for(errno);
        return 0;
    }
    if ((status_flags & O_ACCMODE) == O_RDONLY) {
        reason = reason_for(EBADF);  // as every write to it fails
        return 0;
    }
    // Anything with an offset (a regular file, a block device) is written where the program's writes go,
    // through its own descriptor: it never waits for a reader.
    if (S_ISREG(file.st_mode) || lseek(descriptor, 0, SEEK_CUR) != -1) {
        return write_all(descriptor, text, true, reason);  // as a regular file is written
    }
    ssize_t written = -1;
    if (S_ISSOCK(file.st_mode)) {
        written = send(descriptor, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    } else if (const bool pipe = S_ISFIFO(file.st_mode);
               pipe || (isatty(descriptor) == 1 && !is_terminal_master(descriptor))) {
        // A pipe, FIFO or terminal has no offset: a description of the program's own writes where the
        // original does.
        if (const int unwaiting = descriptor_for_writes_at_once(descriptor); unwaiting != -1) {
            written = write(unwaiting, text.data(), text.size());
        } else if (pipe && text.size() <= atomic_write_size) {
            // Another user's pipe, which may not be reopened: it has room for such a piece when poll says
            // so (unless another writer fills it in between). Without room the write would only wait, so
            // no reason is given: errno still holds the refused reopen's.
            pollfd ready{descriptor, POLLOUT, 0};
            if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) {
                return 0;
            }
            written = write(descriptor, text.data(), text.size());
        } else {
            return 0;  // another user's terminal: any write may wait
        }
    } else if ((status_flags & O_NONBLOCK) != 0) {
        written = write(descriptor, text.data(), text.size());  // another device that never waits
    } else {
        return 0;  // another device: any write may wait
    }
    if (written == -1) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            reason = reason_for(errno);
        }
        return 0;
    }
    return static_cast<std::size_t>(written);
}

std::size_t write_all(int descriptor, std::string_view text, bool regular_file, std::string& reason) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write_once(descriptor, text.substr(done), regular_file);
        if (written <= 0) {
            reason = reason_for(written == 0 ? EIO : errno);
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

Appended append_once(int descriptor, std::string_view text, bool regular_file) {
    Appended appended;
    const ssize_t written = write_once(descriptor, text, regular_file);
    if (written == -1) {
        appended.failed = true;
        appended.reason = reason_for(errno);
        return appended;
    }
    appended.taken = static_cast<std::size_t>(written);
    if (appended.taken < text.size() && regular_file) {
        appended.end = lseek(descriptor, 0, SEEK_CUR);  // appending leaves the offset after this write
        appended.start = appended.end == -1 ? -1 : appended.end - written;
        appended.reason = reason_for(short_write_reason(appended.end));
    }
    return appended;
}

bool cut_back(int descriptor, const Appended& appended, std::string_view /*text*/, std::size_t kept) {
    struct stat file {};
    return appended.end != -1 && fstat(descriptor, &file) == 0 && file.st_size == appended.end &&
           ftruncate(descriptor, appended.start + static_cast<off_t>(kept)) == 0;
}

bool flush_and_close(const AppendingFile& file, std::string& reason) {
    // A FIFO or a device has nothing to flush. Any other failure, EROFS included (a file system turned
    // read-only under the file), means what was written may not be on the disk.
    bool kept = !file.regular_file || fsync(file.descriptor) == 0;
    if (kept && file.flush_file_system && syncfs(file.descriptor) == -1) {
        kept = false;
    }
    if (!kept) {
        reason = reason_for(errno);
    }
    // After an interrupted close the descriptor is closed all the same; what it reports is no failure.
    if (close(file.descriptor) == -1 && errno != EINTR && kept) {
        reason = reason_for(errno);
        kept = false;
    }
    if (file.created_in != -1) {
        if (fsync(file.created_in) == -1 && kept) {
            reason = reason_for(errno);
            kept = false;
        }
        close(file.created_in);
    }
    return kept;
}

const bool reads_in_text_mode = false;

void read_in_binary(int /*descriptor*/) {}

std::ptrdiff_t read_some(int descriptor, char* buffer, std::size_t capacity, std::string& reason) {
    for (;;) {
        const ssize_t got = while_waiting([=] {
            test_seam::signal_point("before-read");  // between the look for a signal and the wait
            return read(descriptor, buffer, capacity);
        });
        test_seam::signal_point("after-read");
        if (got >= 0) {
            return got;
        }
        if (!ready_to_retry(descriptor, POLLIN)) {
            reason = reason_for(errno);
            return -1;
        }
    }
}

std::atomic<int> arrived_signal{0};

void end_at_once_on_signal() {
    waiting = 1;
}

void end_process_by(int signal_number) {
    raise_as_default(signal_number);
    _exit(128 + signal_number);  // not reached: the default action of each of them ends the program
}

#ifdef PROGRAM1_TEST_SEAMS
void test_seam::signal_point(const char* point) {
    if (stop_asked_at(point)) {
        (void)raise(SIGSTOP);
    }
}
#endif

}  // namespace os
