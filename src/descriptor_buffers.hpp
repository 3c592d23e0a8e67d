#pragma once

// Stream buffers over the operating system's descriptors: output is collected and goes out in one write
// at each flush, input is read in large blocks.

#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

// Collects what is written and writes it to a descriptor at each flush (or when it is full).
class DescriptorOutputBuffer final : public std::streambuf {
public:
    // Writes collected text to the descriptor (os::write_all, os::append_whole).
    // Returns: whether all of the text went to the descriptor; when not, `reason` says why.
    using WriteText = bool (*)(int descriptor, const char* text, std::size_t size, std::string& reason);

    // `report_failure` is called once, with the reason, the first time a write fails; from then on
    // everything written is dropped and every flush fails.
    DescriptorOutputBuffer(int descriptor, WriteText write_text,
                           std::function<void(const std::string&)> report_failure);
    DescriptorOutputBuffer(const DescriptorOutputBuffer&) = delete;
    DescriptorOutputBuffer& operator=(const DescriptorOutputBuffer&) = delete;
    ~DescriptorOutputBuffer() override;

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;
    int sync() override;

private:
    int descriptor_;
    WriteText write_text_;
    std::function<void(const std::string&)> report_failure_;
    bool failed_ = false;
    std::string failure_reason_;  // filled only by a failed write
    std::array<char, 1024> collected_{};  // many times the longest text the dialogue writes between flushes
};

// Reads a descriptor in large blocks. The first end of input (or read error) is final: the buffer reads
// nothing after it.
class DescriptorInputBuffer final : public std::streambuf {
public:
    explicit DescriptorInputBuffer(int descriptor);

protected:
    int_type underflow() override;

private:
    int descriptor_;
    bool ended_ = false;
    std::vector<char> block_ = std::vector<char>(65536);
};
