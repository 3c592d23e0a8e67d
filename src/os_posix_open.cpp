// The guarded open of the results file on a POSIX system: one open of the name, never waiting, judged
// in a sticky directory that others may write as Linux's strictest protections judge it there.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include "os.hpp"
#include "os_posix.hpp"

namespace os {

using posix::reason_for;

namespace {

// The reasons for refusing a results file in a sticky directory that its group or everyone may write
// (like /tmp, or a team's drop folder of mode 1770 or 1775), as Linux's protected_symlinks,
// protected_regular=2, protected_fifos=2 and protected_hardlinks refuse them in /tmp; links are judged in a
// group's sticky directory too, where the kernel does not judge them.
constexpr std::string_view planted_link =
    "it is another user's link in a sticky directory that others may write";
constexpr std::string_view another_users_file =
    "it belongs to another user in a sticky directory that others may write";
constexpr std::string_view other_hard_links =
    "it has other hard links in a sticky directory that others may write";
// The reason for a working directory that may be written but not searched (mode 0200 or 0600).
constexpr std::string_view unsearchable_directory = "the working directory may not be searched";

// Returns: whether the directory is sticky and its group or everyone may write to it (where links, files
// and FIFOs are judged).
bool is_shared(const struct stat& directory) {
    return (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Returns: whether what `owner` put in `directory` may be used: anything outside a shared directory, and
// there only what belongs to the user running the program or to the directory's owner.
bool trusted(uid_t owner, const struct stat& directory) {
    return !is_shared(directory) || owner == geteuid() || owner == directory.st_uid;
}

// A directory opened as a place to look up names in (O_PATH: it needs no read permission), closed at the end.
class Directory {
public:
    explicit Directory(int descriptor) : descriptor_(descriptor) {}
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() { reset(-1); }
    int get() const { return descriptor_; }
    void reset(int descriptor) {
        if (descriptor_ != -1) {
            close(descriptor_);
        }
        descriptor_ = descriptor;
    }

private:
    int descriptor_;
};

constexpr int look_up_only = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Returns: the reason to give for a lookup or open of `name` in `directory` that failed with `error`: the
// planter's words when what is there now was planted by another user (put there after it was looked at),
// the system's otherwise.
std::string reason_for_failed(const Directory& directory, const std::string& name, int error) {
    struct stat holder {};
    struct stat now {};
    if (fstat(directory.get(), &holder) == 0 &&
        fstatat(directory.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        !trusted(now.st_uid, holder)) {
        if (S_ISLNK(now.st_mode)) {
            return std::string(planted_link);
        }
        if (S_ISREG(now.st_mode) || S_ISFIFO(now.st_mode)) {
            return std::string(another_users_file);
        }
    }
    return reason_for(error);
}

// Returns: the first component of `path` ("." when it has none), taken off `path` with the slashes
// around it.
std::string take_first_component(std::string& path) {
    const std::size_t start = std::min(path.find_first_not_of('/'), path.size());
    const std::size_t end = std::min(path.find('/', start), path.size());
    std::string component = start == end ? "." : path.substr(start, end - start);
    path.erase(0, std::min(path.find_first_not_of('/', end), path.size()));
    return component;
}

// Follows `path` to the directory that holds what it names and that thing's name there, one link at a
// time along the whole way (at most 40, as the kernel does), taking each link only where trusted().
// Returns: whether it got there; `found` says whether the name exists, and `entry` is its status then.
bool resolve(std::string path, Directory& directory, std::string& name, bool& found, struct stat& entry,
             std::string& reason) {
    directory.reset(open(path.starts_with('/') ? "/" : ".", look_up_only));
    if (directory.get() == -1) {
        reason = errno == EACCES && !path.starts_with('/') ? std::string(unsearchable_directory)
                                                           : reason_for(errno);
        return false;
    }
    for (int links = 0;;) {
        struct stat holder {};
        if (fstat(directory.get(), &holder) == -1) {
            reason = reason_for(errno);
            return false;
        }
        name = take_first_component(path);
        found = fstatat(directory.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
        if (found && S_ISLNK(entry.st_mode)) {
            if (!trusted(entry.st_uid, holder)) {
                reason = planted_link;
                return false;
            }
            if (++links > 40) {
                reason = reason_for(ELOOP);
                return false;
            }
            char target[4096];
            const ssize_t size = readlinkat(directory.get(), name.c_str(), target, sizeof target);
            if (size == -1 && errno == EINVAL) {
                // No link any more (swapped since the look): look at the name again.
                path.insert(0, path.empty() ? name : name + '/');
                continue;
            }
            if (size <= 0 || static_cast<std::size_t>(size) == sizeof target) {
                reason = reason_for(size == -1 ? errno : ENAMETOOLONG);
                return false;
            }
            std::string followed(target, static_cast<std::size_t>(size));
            if (followed.starts_with('/')) {
                directory.reset(open("/", look_up_only));
            }
            if (!path.empty()) {
                followed += '/';
                followed += path;
            }
            path = std::move(followed);
            continue;
        }
        if (path.empty()) {
            return true;
        }
        const int next = openat(directory.get(), name.c_str(), look_up_only);
        if (next == -1) {
            reason = reason_for_failed(directory, name, errno);
            return false;
        }
        directory.reset(next);
    }
}

// Opens `path` as open_for_appending does, once. Returns: what it opened; when the open of the name
// itself failed, `error` is its errno.
AppendingFile open_once(const char* path, std::string& reason, int& error) {
    Directory directory(-1);
    std::string name;
    bool existed = false;
    struct stat before {};
    if (!resolve(path, directory, name, existed, before, reason)) {
        return {};
    }
    // A regular file is opened for reading too, for its last character; anything else for writing only,
    // as the run must not become a FIFO's reader (a writer waiting in its open would be let go, and its
    // text lost). A name that was missing is created only where it is still missing, so that nothing put
    // there meanwhile is opened as if it were new. A link put there from now on is not followed.
    const int flags = O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    int descriptor = -1;
    if (!existed) {
        descriptor = openat(directory.get(), name.c_str(), flags | O_CREAT | O_EXCL | O_RDWR, 0666);
        existed = descriptor == -1 && errno == EEXIST &&
                  fstatat(directory.get(), name.c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0;
    }
    bool readable = !existed || S_ISREG(before.st_mode);
    if (existed) {
        descriptor =
            openat(directory.get(), name.c_str(), flags | O_CREAT | (readable ? O_RDWR : O_WRONLY), 0666);
    }
    struct stat opened {};
    if (existed && readable &&
        (descriptor == -1 ? errno == EACCES : fstat(descriptor, &opened) == 0 && !S_ISREG(opened.st_mode))) {
        // Reading refused, or no regular file after all (put there after it was looked at).
        if (descriptor != -1) {
            close(descriptor);
        }
        readable = false;
        descriptor = openat(directory.get(), name.c_str(), flags | O_CREAT | O_WRONLY, 0666);
    }
    if (descriptor == -1) {
        error = errno;
        reason = reason_for_failed(directory, name, error);
        return {};
    }
    struct stat holder {};
    const int status_flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &opened) == -1 || fstat(directory.get(), &holder) == -1 || status_flags == -1 ||
        fcntl(descriptor, F_SETFL, status_flags & ~O_NONBLOCK) == -1) {
        reason = reason_for(errno);
        close(descriptor);
        return {};
    }
    // Judged on what was opened, so that nothing swapped in after a look can pass.
    const bool regular = S_ISREG(opened.st_mode);
    if ((regular || S_ISFIFO(opened.st_mode)) && is_shared(holder)) {
        if (!trusted(opened.st_uid, holder)) {
            reason = another_users_file;
        } else if (opened.st_nlink > 1) {
            reason = other_hard_links;
        }
        if (!reason.empty()) {
            close(descriptor);
            return {};
        }
    }
    char last = '\n';
    if (readable && regular && opened.st_size > 0 && pread(descriptor, &last, 1, opened.st_size - 1) != 1) {
        last = '\n';  // its last character cannot be told: taken to be a line end
    }
    // A new file's name is kept only once its directory is flushed too (at close): that needs the
    // directory opened for reading; one that may not be read has its whole file system flushed instead.
    const int created_in = existed ? -1 : openat(directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return {descriptor, last != '\n', regular, created_in, !existed && created_in == -1};
}

}  // namespace

AppendingFile open_for_appending(const char* path, std::string& reason) {
    // Something swapped in or out at the name between the look and the open makes the open fail with
    // what the swap left (no such file, a link, a name that exists after all): a few more tries see what
    // stays there, and a refusal then names it.
    for (int tries = 1;; ++tries) {
        reason.clear();
        int error = 0;
        AppendingFile file = open_once(path, reason, error);
        if (file.descriptor != -1 || tries == 8 || (error != ENOENT && error != ELOOP && error != EEXIST)) {
            return file;
        }
    }
}

}  // namespace os
