// The writers that hold output until it is sent, the results file's before the console's.

#include "writer.hpp"

#include <algorithm>
#include <utility>

#include "os.hpp"
#include "os_test_seam.hpp"

void HeldBlock::grow_to(std::size_t size) {
    if (size > capacity_) {
        capacity_ = size;
        block_ = unset_block(capacity_);
    }
}

bool HeldBlock::forget_sent() {
    if (sent_ != size_) {
        return false;
    }
    before_ += size_;
    size_ = 0;
    sent_ = 0;
    return true;
}

std::size_t HeldBlock::index_of(std::size_t position) const {
    return position <= before_ ? 0 : std::min(position - before_, size_);
}

std::string_view next_piece(std::string_view rest, bool in_pieces) {
    if (!in_pieces || rest.size() <= os::atomic_write_size) {
        return rest;
    }
    const std::string_view piece = rest.substr(0, os::atomic_write_size);
    const std::size_t line_end = piece.rfind('\n');
    return line_end == std::string_view::npos ? piece
                                              : piece.substr(0, line_end + 1);  // a longer line in parts
}

bool drop_last_line(std::string_view& piece) {
    const std::size_t line_end =
        piece.size() < 2 ? std::string_view::npos : piece.rfind('\n', piece.size() - 2);
    if (line_end == std::string_view::npos) {
        return false;
    }
    piece = piece.substr(0, line_end + 1);
    return true;
}

std::size_t SendOrder::shown_to(std::size_t sent, std::size_t already_shown) const {
    std::size_t shown = already_shown;
    for (const Mark& mark : marks_) {
        if (mark.end <= sent) {
            shown = std::max(shown, mark.behind_at);
        }
    }
    return shown;
}

std::optional<std::size_t> SendOrder::behind_at_failure(std::size_t failed_at) const {
    const auto failed = std::find_if(marks_.begin(), marks_.end(),
                                     [failed_at](const Mark& mark) { return mark.end > failed_at; });
    return failed == marks_.end() ? std::nullopt : std::optional<std::size_t>(failed->behind_at);
}

Writer::Writer(int descriptor, bool regular_file, Send sender, ReportFailure report_failure)
    : descriptor_(descriptor),
      regular_file_(regular_file),
      send_(sender),
      report_failure_(std::move(report_failure)),
      held_(os::test_seam::buffer_limit(default_limit)) {}

Writer::Writer(std::string& memory, std::size_t limit) : memory_(&memory), held_(limit) {}

void Writer::make_room(std::size_t size) {
    send();
    held_.grow_to(size);  // nothing is held once sent
}

void Writer::send() {
    if (ahead_ != nullptr) {
        ahead_->send();
    }
    send_up_to(held_.size(), false);
}

void Writer::send_at_once() {
    std::size_t end = held_.size();
    if (ahead_ != nullptr) {
        Writer& file = *ahead_;
        if (file.failure_ == Failure::sending_behind || file.failure_ == Failure::telling) {
            // The signal came while the file's failure was being told: it is told now, after the console
            // as far as it stood at the failure, and the last words end there.
            file.tell_failure(true);
            return;
        }
        if (file.failure_ == Failure::none) {
            file.send_up_to(file.held_.size(), true);
            if (file.failure_ != Failure::none) {
                return;  // it failed now: the console went as far as the failure, then the warning
            }
            if (file.held_.sent() < file.held_.size()) {
                // The file kept only part of what it held: the console goes only as far as it stood after
                // the last text the file took, so that it shows no date the file lacks.
                end = held_.index_of(file.order_.shown_to(file.held_.sent(), held_.position_sent()));
            }
        }
    }
    send_up_to(end, true);
}

void Writer::send_after(Writer& ahead) {
    ahead_ = &ahead;
    ahead.behind_ = this;
}

void Writer::send_up_to(std::size_t end, bool at_once) {
    while (held_.sent() < end) {
        std::string_view piece = next_piece(held_.text(held_.sent(), end), !regular_file_);
        std::size_t taken = deliver(piece, at_once);
        // A pipe takes a piece whole or not at all: at the last words, one without room for all of it is
        // given the whole lines of it that fit.
        while (at_once && taken == 0 && failure_reason_.empty() && drop_last_line(piece)) {
            taken = deliver(piece, at_once);
        }
        held_.mark_sent(taken);
        if (taken < piece.size()) {
            if (at_once && failure_reason_.empty()) {
                return;  // the rest would wait: dropped
            }
            fail(held_.sent(), at_once);
            return;
        }
    }
    forget_sent();
}

std::size_t Writer::deliver(std::string_view piece, bool at_once) {
    if (send_ != nullptr) {
        if (at_once && !regular_file_) {
            return os::write_at_once(descriptor_, piece, failure_reason_);
        }
        return send_(descriptor_, piece, regular_file_, failure_reason_);
    }
    if (memory_ != nullptr) {
        memory_->append(piece);
    }
    return piece.size();
}

void Writer::fail(std::size_t failed_at, bool at_once) {
    send_ = nullptr;
    // Noted before anything that may wait, where a signal may end the run: its last words then tell the
    // failure as they would have been told (see send_at_once).
    failure_ = Failure::sending_behind;
    if (behind_ != nullptr) {
        behind_at_failure_ = order_.behind_at_failure(failed_at);
    }
    held_.drop_all();
    forget_sent();
    tell_failure(at_once);
}

void Writer::tell_failure(bool at_once) {
    if (behind_ != nullptr && behind_at_failure_) {
        // The console shows the dates written before the one the file failed at, and that one, then the
        // warning.
        behind_->send_up_to(behind_->held_.index_of(*behind_at_failure_), at_once);
    }
    if (failure_ == Failure::sending_behind) {
        failure_ = Failure::telling;  // a signal in the telling leaves its line to the last words
        report_failure_(failure_reason_);
        failure_ = Failure::told;
    }
}

void Writer::forget_sent() {
    if (held_.forget_sent()) {
        order_.clear();  // the marks index into the block
    }
}
