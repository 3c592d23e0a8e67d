#pragma once

// Output held in memory until it is sent: the console's and the results file's, each by a Writer of its
// own, the results file's sent first.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Returns: a block of `size` characters, left unset, as only what has been written to it is read (libc++
// 14 has no std::make_unique_for_overwrite).
inline std::unique_ptr<char[]> unset_block(std::size_t size) {
    return std::unique_ptr<char[]>(new char[size]);
}

// Holds what the program has to say to one descriptor until it is sent: before the program waits for
// input (see Reader), when the next text would take it past its limit, and when asked to. A regular file gets
// all that is held in one call of the send function; a pipe, FIFO or terminal gets it in pieces of at
// most os::atomic_write_size, each ending at a line end where one is in reach, so a pipe takes each piece
// whole or not at all and never half a line; only a terminal, at the last words (send_without_waiting),
// may take part of a piece. (The tests and the fuzzer collect it in memory instead.)
// The first send that fails is reported once; from then on everything written is dropped.
class Writer {
public:
    // Sends text to a descriptor (os::write_all, append_whole_lines). Returns: how much of the text went,
    // all of it unless `reason` says why not.
    using Send = std::size_t (*)(int descriptor, std::string_view text, bool may_wait, std::string& reason);
    // Takes why a send failed; `never_wait` is set at the last words, where telling it must not wait either.
    using ReportFailure = std::function<void(const std::string& reason, bool never_wait)>;

    static constexpr std::size_t default_limit = std::size_t{1} << 20;

    // Drops everything written to it.
    Writer() = default;
    // Writes to `descriptor` with `sender`; `may_wait` as os::write_may_wait tells it.
    Writer(int descriptor, bool may_wait, Send sender, ReportFailure report_failure);
    // Collects everything written in `memory`, at each send.
    explicit Writer(std::string& memory, std::size_t limit = default_limit);

    // Returns: where the next `size` characters go, sending what is held first when they do not fit in
    // the limit. They are held once hold() is called, as far as it says.
    char* room(std::size_t size) {
        if (size > capacity_ - held_size_) {
            make_room(size);
        }
        return held_.get() + held_size_;
    }

    // Holds the first `size` characters put where room() pointed.
    void hold(std::size_t size) {
        held_size_ += size;
        if (behind_ != nullptr) {
            marks_.push_back({held_size_, behind_->position()});
        }
    }

    // Holds `text`, sending what is held first when it does not fit in the limit.
    void write(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        hold(text.size());
    }

    // Sends everything held: first what `ahead` holds (see send_after), then its own.
    void send();

    // Sends what can go at once, as the program ends by a signal, and drops the rest: first what `ahead`
    // takes at once, then its own, as far as what `ahead` took. Nothing here waits (os::write_at_once).
    void send_without_waiting();

    // From now on `ahead` (the results file) sends what it holds before this writer (the console) does,
    // so that every date the console shows is in the results file; and when `ahead` fails, this writer
    // is sent as far as where it stood when the failed text was written to `ahead`, before the failure is
    // reported.
    void send_after(Writer& ahead);

private:
    // Where a text written to the writer ahead ends in what it holds, and where the writer behind it
    // stood then (characters written to it in all).
    struct Mark {
        std::size_t end;
        std::size_t behind_at;
    };

    // Returns: how many characters were ever written.
    std::size_t position() const { return written_before_ + held_size_; }

    // Sends what is held, and makes room for a text of `size` characters larger than the limit.
    void make_room(std::size_t size);

    // Returns: what is held, from `start` to `end`.
    std::string_view held(std::size_t start, std::size_t end) const {
        return {held_.get() + start, end - start};
    }

    // Sends what is held up to `end` (an index into held_); with `at_once`, only what goes without waiting.
    void send_up_to(std::size_t end, bool at_once);

    // Sends everything held that was written before `position` (see position()); with `at_once`, only
    // what goes without waiting.
    void send_up_to_position(std::size_t position, bool at_once);

    // Returns: how much of `piece` the descriptor (or memory) took; with `at_once`, only what it takes
    // without waiting.
    std::size_t deliver(std::string_view piece, bool at_once);

    // Drops everything from now on and reports the failure, after sending the writer behind it as far as
    // it stood when the text that failed at `failed_at` (an index into held_) was written; with `at_once`,
    // all of it without waiting.
    void fail(std::size_t failed_at, bool at_once);

    // Forgets what has been sent, once all that is held has been.
    void forget_sent();

    int descriptor_ = -1;
    bool may_wait_ = false;
    Send send_ = nullptr;  // none: everything goes to memory_, or is dropped
    ReportFailure report_failure_;
    std::string* memory_ = nullptr;
    std::size_t capacity_ = 0;  // the limit, or the longest text written when that is longer
    std::unique_ptr<char[]> held_ = unset_block(0);  // never null; capacity_ characters
    std::size_t held_size_ = 0;
    std::size_t sent_ = 0;            // how much of held_ has gone already
    std::size_t written_before_ = 0;  // characters written before held_
    Writer* ahead_ = nullptr;         // sends before this one
    Writer* behind_ = nullptr;        // is sent as far as the marks say before this one's failure is told
    std::vector<Mark> marks_;         // for behind_: one for each text held
    std::string failure_reason_;      // filled only by a failed call
};
