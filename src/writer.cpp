// The writers that hold output until it is sent, the results file's before the console's.

#include "writer.hpp"

#include <algorithm>
#include <utility>

#include "os.hpp"
#include "os_test_seam.hpp"

Writer::Writer(int descriptor, bool may_wait, Send sender, ReportFailure report_failure)
    : descriptor_(descriptor),
      may_wait_(may_wait),
      send_(sender),
      report_failure_(std::move(report_failure)),
      capacity_(os::test_seam::buffer_limit(default_limit)),
      held_(unset_block(capacity_)) {}

Writer::Writer(std::string& memory, std::size_t limit)
    : memory_(&memory), capacity_(limit), held_(unset_block(capacity_)) {}

void Writer::make_room(std::size_t size) {
    send();
    if (size > capacity_) {
        capacity_ = size;
        held_ = unset_block(capacity_);  // held_size_ is 0 once sent
    }
}

void Writer::send() {
    if (ahead_ != nullptr) {
        ahead_->send();
    }
    send_up_to(held_size_, false);
}

void Writer::send_without_waiting() {
    std::size_t end = held_size_;
    if (ahead_ != nullptr) {
        ahead_->send_up_to(ahead_->held_size_, true);
        if (ahead_->sent_ < ahead_->held_size_) {
            // Only as far as the console stood after the last text the file took: no date shown that it
            // lacks.
            std::size_t shown_to = written_before_ + sent_;
            for (const Mark& mark : ahead_->marks_) {
                if (mark.end <= ahead_->sent_) {
                    shown_to = std::max(shown_to, mark.behind_at);
                }
            }
            end = std::min(end, shown_to - written_before_);
        }
    }
    send_up_to(end, true);
}

void Writer::send_after(Writer& ahead) {
    ahead_ = &ahead;
    ahead.behind_ = this;
}

void Writer::send_up_to(std::size_t end, bool at_once) {
    while (sent_ < end) {
        std::string_view piece = held(sent_, end);
        if (may_wait_) {
            if (piece.size() > os::atomic_write_size) {
                piece = piece.substr(0, os::atomic_write_size);
                if (const std::size_t line_end = piece.rfind('\n'); line_end != std::string_view::npos) {
                    piece = piece.substr(0, line_end + 1);  // whole lines; a longer line goes in parts
                }
            }
        }
        const std::size_t taken = deliver(piece, at_once);
        sent_ += taken;
        if (taken < piece.size()) {
            if (at_once && failure_reason_.empty()) {
                return;  // the rest would wait: dropped
            }
            fail(sent_, at_once);
            return;
        }
    }
    forget_sent();
}

void Writer::send_up_to_position(std::size_t position, bool at_once) {
    if (position > written_before_ + sent_) {
        send_up_to(std::min(position - written_before_, held_size_), at_once);
    }
}

std::size_t Writer::deliver(std::string_view piece, bool at_once) {
    if (send_ != nullptr) {
        if (at_once && may_wait_) {
            return os::write_at_once(descriptor_, piece, failure_reason_);
        }
        return send_(descriptor_, piece, may_wait_, failure_reason_);
    }
    if (memory_ != nullptr) {
        memory_->append(piece);
    }
    return piece.size();
}

void Writer::fail(std::size_t failed_at, bool at_once) {
    send_ = nullptr;
    if (behind_ != nullptr) {
        const auto failed = std::find_if(marks_.begin(), marks_.end(),
                                         [failed_at](const Mark& mark) { return mark.end > failed_at; });
        if (failed != marks_.end()) {
            behind_->send_up_to_position(failed->behind_at, at_once);
        }
    }
    sent_ = held_size_;
    forget_sent();
    report_failure_(failure_reason_, at_once);
}

void Writer::forget_sent() {
    if (sent_ == held_size_) {
        written_before_ += held_size_;
        held_size_ = 0;
        marks_.clear();
        sent_ = 0;
    }
}
