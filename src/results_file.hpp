#pragma once

// The results file: every computed date's result line and each run's summary, kept from run to run.

#include <optional>
#include <ostream>

#include "descriptor_buffers.hpp"

inline constexpr char results_file_name[] = "morvinta.txt";

// The results file, open for appending while a run lasts. What is written to stream() goes to the file in
// one write at each flush, a line at a time, so the file only ever holds whole lines. The first line it
// does not take whole (a full disk, the file size limit, a reader gone) is cut off the file again, one
// warning says why, and nothing more goes to the file in this run. A file that cannot be opened (a
// directory, a FIFO without a reader) gets the same one warning; the stream then takes nothing.
class ResultsFile {
public:
    ResultsFile(const char* path, std::ostream& warnings);
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;
    ~ResultsFile();

    std::ostream& stream() { return stream_; }

    // Closes the file; the stream takes nothing after.
    void close();

private:
    int descriptor_ = -1;
    std::optional<DescriptorOutputBuffer> buffer_;
    std::ostream stream_{nullptr};
};
