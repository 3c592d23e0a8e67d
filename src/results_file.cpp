// The results file: opened once, appended to in whole lines, flushed at close, and its one warning.

#include "results_file.hpp"

#include "os.hpp"
#include "warning.hpp"

namespace {

constexpr std::string_view not_kept = "results are shown on the console only";

}  // namespace

ResultsFile::ResultsFile(const char* path) : name_(path) {
    std::string open_failure;
    file_ = os::open_for_appending(path, open_failure);
    if (file_.descriptor == -1) {
        warn("open " + name_ + " for appending", open_failure, not_kept);
        return;
    }
    writer_ = Writer(file_.descriptor, file_.may_wait, os::append_whole,
                     [this](const std::string& failure, bool never_wait) {
                         warn("write to " + name_, failure, not_kept, never_wait);
                     });
    if (file_.ends_mid_line) {
        writer_.write("\n");  // this run's first line starts on a line of its own
    }
}

ResultsFile::~ResultsFile() {
    close();
}

void ResultsFile::close() {
    if (file_.descriptor == -1) {
        return;
    }
    writer_.send();
    writer_ = Writer();
    std::string reason;
    if (!os::flush_and_close(file_, reason)) {
        warn("save " + name_, reason, "the results of this run may be lost");
    }
    file_ = {};
}

void ResultsFile::warn(std::string_view failed_action, const std::string& reason,
                       std::string_view consequence, bool never_wait) {
    if (!warned_) {
        warned_ = true;
        write_warning(failed_action, reason, consequence, never_wait);
    }
}
