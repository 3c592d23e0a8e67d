// The program's calls into a POSIX system.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os.hpp"

namespace os {

namespace {

// Waits until a descriptor that was found not ready (it is non-blocking) is ready for `events`.
void wait_until_ready(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    while (poll(&ready, 1, -1) == -1 && errno == EINTR) {
    }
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
ssize_t write_once(int descriptor, const char* text, std::size_t size) {
    return transfer_once(descriptor, POLLOUT, [=] { return write(descriptor, text, size); });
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

}  // namespace

void prepare_standard_streams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            (void)open("/dev/null", O_RDWR);  // the lowest free descriptor: this one
        }
    }
    (void)signal(SIGPIPE, SIG_IGN);
    (void)signal(SIGXFSZ, SIG_IGN);
}

int open_for_appending(const char* path, int& error_number) {
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor == -1) {
        error_number = errno;
        return -1;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        error_number = errno;
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool write_all(int descriptor, const char* text, std::size_t size, int& error_number) {
    while (size > 0) {
        const ssize_t written = write_once(descriptor, text, size);
        if (written <= 0) [[unlikely]] {
            error_number = written == 0 ? EIO : errno;
            return false;
        }
        text += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool append_whole(int descriptor, const char* text, std::size_t size, int& error_number) {
    const ssize_t written = write_once(descriptor, text, size);
    if (written == static_cast<ssize_t>(size)) [[likely]] {
        return true;
    }
    if (written == -1) {
        error_number = errno;
        return false;
    }
    struct stat file {};
    if (fstat(descriptor, &file) == -1 || !S_ISREG(file.st_mode)) {
        // A pipe or a device cannot be cut back: the best left is to finish the line.
        return write_all(descriptor, text + written, size - static_cast<std::size_t>(written), error_number);
    }
    const off_t end = lseek(descriptor, 0, SEEK_CUR);  // appending leaves the offset after this write
    if (end != -1 && file.st_size == end) {            // nobody has appended after it
        (void)ftruncate(descriptor, end - written);
    }
    error_number = short_write_reason(end);
    return false;
}

std::ptrdiff_t read_some(int descriptor, char* buffer, std::size_t capacity) {
    return transfer_once(descriptor, POLLIN, [=] { return read(descriptor, buffer, capacity); });
}

void close_descriptor(int descriptor) {
    close(descriptor);
}

}  // namespace os
