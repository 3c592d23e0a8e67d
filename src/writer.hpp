#pragma once

// Output held in memory until it is sent: the console's and the results file's, each by a Writer of its
// own, the results file's sent first. A Writer is made of three pieces, each with its own contract: the
// HeldBlock that holds the text, the pieces a pipe takes whole (next_piece), and the SendOrder that keeps
// the console behind the results file.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a writer holds: one block of `capacity` characters, of which the first `size` are held and the
// first `sent` of those have gone. Characters are counted from the first ever written, so that a place
// in the text outlives the block's reuse.
class HeldBlock {
public:
    HeldBlock() = default;
    explicit HeldBlock(std::size_t capacity) : capacity_(capacity), block_(unset_block(capacity)) {}

    // Returns: whether `size` more characters fit after what is held.
    bool fits(std::size_t size) const { return size <= capacity_ - size_; }
    // Returns: where the next characters go.
    char* end() { return block_.get() + size_; }
    // Holds the next `size` characters put at end().
    void hold(std::size_t size) { size_ += size; }
    // Makes the block hold at least `size` characters. Preconditions: nothing is held.
    void grow_to(std::size_t size);

    std::size_t size() const { return size_; }
    std::size_t sent() const { return sent_; }
    // Returns: what is held from `start` to `end`.
    std::string_view text(std::size_t start, std::size_t end) const {
        return {block_.get() + start, end - start};
    }
    // Counts `count` more characters as gone.
    void mark_sent(std::size_t count) { sent_ += count; }
    // Drops all that is held, as if it had gone.
    void drop_all() { sent_ = size_; }
    // Starts afresh once all that is held has gone. Returns: whether it has.
    bool forget_sent();
    // Returns: how many characters were ever written, and how many of them have gone.
    std::size_t position() const { return before_ + size_; }
    std::size_t position_sent() const { return before_ + sent_; }
    // Returns: the place in the block of the character at `position`, at most what is held.
    std::size_t index_of(std::size_t position) const;

private:
    // Returns: a block of `size` characters, left unset, as only what has been written to it is read
    // (libc++ 14 has no std::make_unique_for_overwrite).
    static std::unique_ptr<char[]> unset_block(std::size_t size) {
        return std::unique_ptr<char[]>(new char[size]);
    }

    std::size_t capacity_ = 0;  // the limit, or the longest text written when that is longer
    std::unique_ptr<char[]> block_ = unset_block(0);  // never null; capacity_ characters
    std::size_t size_ = 0;
    std::size_t sent_ = 0;
    std::size_t before_ = 0;  // characters written before what the block holds
};

// Returns: the first piece of `rest` to send at once: all of it to a regular file; to a pipe, FIFO or
// terminal (`in_pieces`) at most os::atomic_write_size, ending at a line end where one is in reach, so
// that a pipe takes each piece whole or not at all and never half a line.
std::string_view next_piece(std::string_view rest, bool in_pieces);

// Cuts `piece` back to the end of its last whole line but one (or, when it does not end with a line end,
// of its last whole line). Returns: whether there was such a line end to cut back to.
bool drop_last_line(std::string_view& piece);

// The order between the results file's writer (ahead) and the console's (behind it), kept by the one
// ahead: for each text it holds, where the console stood when it was written.
class SendOrder {
public:
    // Notes that a text held up to `end` (an index into the block ahead) was written with the console at
    // `behind_at` (its position).
    void note(std::size_t end, std::size_t behind_at) { marks_.push_back({end, behind_at}); }
    // Returns: where the console stood after the last text that the file took, now that `sent` of its
    // block has gone; at least `already_shown`.
    std::size_t shown_to(std::size_t sent, std::size_t already_shown) const;
    // Returns: where the console stood when the text that failed at `failed_at` was written; nothing
    // when no text was held there.
    std::optional<std::size_t> behind_at_failure(std::size_t failed_at) const;
    void clear() { marks_.clear(); }

private:
    struct Mark {
        std::size_t end;
        std::size_t behind_at;
    };
    std::vector<Mark> marks_;
};

// Holds what the program has to say to one descriptor until it is sent: before the program waits for
// input (see Reader), when the next text would take it past its limit, and when asked to. A regular file
// gets all that is held in one call of the send function; a pipe, FIFO or terminal gets it in pieces (see
// next_piece); only a terminal, at the last words (send_at_once), may take part of a piece. (The
// tests and the fuzzer collect it in memory instead.) The first send that fails is reported once; from
// then on everything written is dropped.
class Writer {
public:
    // Sends text to a descriptor (os::write_all, append_whole_lines). Returns: how much of the text went,
    // all of it unless `reason` says why not.
    using Send = std::size_t (*)(int descriptor, std::string_view text, bool regular_file,
                                 std::string& reason);
    // Tells why a send failed (once a signal has arrived, without waiting: see write_diagnostic).
    using ReportFailure = std::function<void(const std::string& reason)>;

    static constexpr std::size_t default_limit = std::size_t{1} << 20;

    // Drops everything written to it.
    Writer() = default;
    // Writes to `descriptor` with `sender`; `regular_file` as os::is_regular_file tells it.
    Writer(int descriptor, bool regular_file, Send sender, ReportFailure report_failure);
    // Collects everything written in `memory`, at each send.
    explicit Writer(std::string& memory, std::size_t limit = default_limit);

    // Returns: where the next `size` characters go, sending what is held first when they do not fit in
    // the limit. They are held once hold() is called, as far as it says.
    char* room(std::size_t size) {
        if (!held_.fits(size)) {
            make_room(size);
        }
        return held_.end();
    }

    // Holds the first `size` characters put where room() pointed.
    void hold(std::size_t size) {
        held_.hold(size);
        if (behind_ != nullptr) {
            order_.note(held_.size(), behind_->held_.position());
        }
    }

    // Holds `text`, sending what is held first when it does not fit in the limit.
    void write(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        hold(text.size());
    }

    // Sends everything held: first what `ahead` holds (see send_after), then its own.
    void send();

    // The last words, as the program ends by a signal: what can go at once goes, and the rest is dropped.
    // First what `ahead` takes at once, then this writer's own, as far as what `ahead` took. When `ahead`
    // fails now, or was failing when the signal came (its failure not yet told), this writer goes only as
    // far as where it stood when the failed text was written, and then the failure is told; nothing more.
    // Nothing here waits (os::write_at_once).
    void send_at_once();

    // From now on `ahead` (the results file) sends what it holds before this writer (the console) does,
    // so that every date the console shows is in the results file; and when `ahead` fails, this writer
    // is sent as far as where it stood when the failed text was written to `ahead`, before the failure is
    // reported.
    void send_after(Writer& ahead);

private:
    // Sends what is held, and makes room for a text of `size` characters larger than the limit.
    void make_room(std::size_t size);

    // Sends what is held up to `end` (an index into the block); with `at_once`, only what goes without
    // waiting.
    void send_up_to(std::size_t end, bool at_once);

    // Returns: how much of `piece` the descriptor (or memory) took; with `at_once`, only what it takes
    // without waiting.
    std::size_t deliver(std::string_view piece, bool at_once);

    // Drops everything from now on and reports the failure, after sending the writer behind it as far as
    // it stood when the text that failed at `failed_at` (an index into the block) was written; with
    // `at_once`, all of it without waiting.
    void fail(std::size_t failed_at, bool at_once);

    // Sends the writer behind as far as it stood at the failure, then tells the failure, once.
    void tell_failure(bool at_once);

    // How far a writer has got with a failed send: the writer behind is sent as far as it stood, then the
    // failure is told.
    enum class Failure { none, sending_behind, telling, told };

    // Starts the block afresh, and the marks with it, once all that is held has gone.
    void forget_sent();

    int descriptor_ = -1;
    bool regular_file_ = false;
    Send send_ = nullptr;  // none: everything goes to memory_, or is dropped
    ReportFailure report_failure_;
    std::string* memory_ = nullptr;
    HeldBlock held_;
    Writer* ahead_ = nullptr;     // sends before this one
    Writer* behind_ = nullptr;    // is sent as far as order_ says before this one's failure is told
    SendOrder order_;             // for behind_: one mark for each text held
    std::string failure_reason_;  // filled only by a failed call
    Failure failure_ = Failure::none;
    std::optional<std::size_t> behind_at_failure_;  // where the writer behind stood (its position)
};
