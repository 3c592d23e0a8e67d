// The results file: opened once, appended to in whole lines, flushed at close, and its one warning.

#include "results_file.hpp"

#include "os.hpp"
#include "warning.hpp"

namespace {

constexpr std::string_view not_kept = "results are shown on the console only";

// Added to the reason for a short write when the part of a line it took could not be cut off again.
constexpr std::string_view part_of_a_line_left = "; the file may end in part of a line";

}  // namespace

std::size_t append_whole_lines(int descriptor, std::string_view text, bool regular_file,
                               std::string& reason) {
    const os::Appended appended = os::append_once(descriptor, text, regular_file);
    if (appended.taken == text.size()) {
        return text.size();
    }
    if (!regular_file) {
        if (appended.failed) {
            reason = appended.reason;
            return appended.taken;
        }
        // A pipe or a device cannot be cut back: the best left is to finish the lines.
        return appended.taken + os::write_all(descriptor, text.substr(appended.taken), regular_file, reason);
    }
    reason = appended.reason;
    const std::size_t kept =
        appended.taken == 0 ? 0 : text.rfind('\n', appended.taken - 1) + 1;  // npos + 1 is 0
    if ((kept < appended.taken || appended.half_line_end) &&
        !os::cut_back(descriptor, appended, text, kept)) {
        reason += part_of_a_line_left;
    }
    return kept;
}

ResultsFile::ResultsFile(const char* path) : name_(path) {
    std::string open_failure;
    file_ = os::open_for_appending(path, open_failure);
    if (file_.descriptor == -1) {
        warn("open " + name_ + " for appending", open_failure, not_kept);
        return;
    }
    writer_ = Writer(file_.descriptor, file_.regular_file, append_whole_lines,
                     [this](const std::string& failure) { warn("write to " + name_, failure, not_kept); });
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
                       std::string_view consequence) {
    if (!warned_) {
        warned_ = true;
        write_warning(failed_action, reason, consequence);
    }
}
