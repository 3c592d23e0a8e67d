/*
 * Collects output in a fixed array and reads input in blocks, so the descriptor is called on only
 * when the array is full or flushed, or the block is used up. Both ways out of the array, a full
 * one and a flush, pass through sync, which keeps the failed state that the other output methods
 * see as -1.
 */
#include "descriptor_buffers.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "os.hpp"

DescriptorOutputBuffer::DescriptorOutputBuffer(int descriptor, WriteText write_text,
                                               std::function<void(const std::string&)> report_failure)
    : descriptor_(descriptor), write_text_(write_text), report_failure_(std::move(report_failure)) {
    setp(collected_.data(), collected_.data() + collected_.size());
}

DescriptorOutputBuffer::~DescriptorOutputBuffer() {
    // May still call report_failure_, so whatever that uses must outlive this buffer.
    DescriptorOutputBuffer::sync();
}

int DescriptorOutputBuffer::sync() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    // The size is taken first because this empties the array; its characters stay in place for the
    // write below.
    setp(collected_.data(), collected_.data() + collected_.size());
    if (size > 0 && !failed_) {
        if (!write_text_(descriptor_, collected_.data(), size, failure_reason_)) [[unlikely]] {
            failed_ = true;
            report_failure_(failure_reason_);
        }
    }
    return failed_ ? -1 : 0;
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(int_type character) {
    if (sync() == -1) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        // A call without a character only flushes; eof here would read as failure.
        return traits_type::not_eof(character);
    }
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
    return character;
}

std::streamsize DescriptorOutputBuffer::xsputn(const char_type* text, std::streamsize count) {
    if (count <= epptr() - pptr()) [[likely]] {
        std::memcpy(pptr(), text, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));  // at most the buffer's size
        return count;
    }
    std::streamsize copied = 0;
    while (copied < count) {
        // With 1000 characters held, 1500 more go as 24, 1024 and 452, with a flush before each of
        // the last two.
        if (pptr() == epptr() && sync() == -1) {
            break;
        }
        const std::streamsize part = std::min<std::streamsize>(epptr() - pptr(), count - copied);
        std::memcpy(pptr(), text + copied, static_cast<std::size_t>(part));
        pbump(static_cast<int>(part));  // at most the buffer's size
        copied += part;
    }
    return copied;
}

DescriptorInputBuffer::DescriptorInputBuffer(int descriptor) : descriptor_(descriptor) {
    // An empty read area sends the first read to underflow.
    setg(block_.data(), block_.data(), block_.data());
}

DescriptorInputBuffer::int_type DescriptorInputBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const std::ptrdiff_t got = ended_ ? 0 : os::read_some(descriptor_, block_.data(), block_.size());
    if (got <= 0) {
        ended_ = true;
        return traits_type::eof();
    }
    setg(block_.data(), block_.data(), block_.data() + got);
    return traits_type::to_int_type(*gptr());
}
