#pragma once

// The results file: every computed date's result line and each run's summary, kept from run to run.

#include <string>
#include <string_view>

#include "console.hpp"
#include "os.hpp"

inline constexpr char results_file_name[] = "morvinta.txt";

// Appends whole lines to a file opened by os::open_for_appending, in one write. When a regular file takes
// only part of it, it is cut back to the end of the last whole line it took, so the file still ends after a
// whole line; the cut is made only while the file still ends where this write left it. A pipe or device
// that takes part is given the rest instead. Returns: how much of `text` the file keeps, all of it unless
// `reason` says why not.
std::size_t append_whole_lines(int descriptor, std::string_view text, bool regular_file, std::string& reason);

// The results file, open for appending while a run lasts. What is written to writer() goes to the file
// in whole lines, all that is held in one system write, so the file only ever holds whole lines. When an
// earlier run left a last line without its line end (killed mid-write, or a power cut), this run's first line
// starts on a line of its own. When the file does not take a write whole (a full disk, the file size limit, a
// reader gone), it is cut back to the last whole line it took, one warning on standard error says why, and
// nothing more goes to the file in this run.
// A file that cannot be opened (a directory, a FIFO without a reader, another user's planted link) gets
// the same one warning; the writer then drops everything. Closing flushes the file to the disk.
class ResultsFile {
public:
    explicit ResultsFile(const char* path);
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;
    ~ResultsFile();

    Writer& writer() { return writer_; }

    // Flushes the file to the disk and closes it: a failure of either is the file's one warning. The writer
    // drops everything after.
    void close();

private:
    // Gives the file's one warning, the first time only.
    void warn(std::string_view failed_action, const std::string& reason, std::string_view consequence);

    std::string name_;
    bool warned_ = false;
    os::AppendingFile file_;  // its descriptor is -1 once closed, or when it could not be opened
    Writer writer_;
};
