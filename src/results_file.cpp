#include "results_file.hpp"

#include "os.hpp"
#include "warning.hpp"

namespace {

constexpr std::string_view not_kept = "results are shown on the console only";

}  // namespace

ResultsFile::ResultsFile(const char* path, std::ostream& warnings) : name_(path), warnings_(warnings) {
    std::string reason;
    const os::AppendingFile file = os::open_for_appending(path, reason);
    if (file.descriptor == -1) {
        warn("open " + name_ + " for appending", reason, not_kept);
        return;
    }
    descriptor_ = file.descriptor;
    writer_ = Writer(descriptor_, file.may_wait, os::append_whole,
                     [this](const std::string& failure) { warn("write to " + name_, failure, not_kept); });
    if (file.ends_mid_line) {
        writer_.hold("\n");  // goes out with the first line, which so starts on a line of its own
    }
}

ResultsFile::~ResultsFile() {
    close();
}

void ResultsFile::close() {
    if (descriptor_ == -1) {
        return;
    }
    writer_ = Writer();
    std::string reason;
    if (!os::flush_and_close(descriptor_, reason)) {
        warn("save " + name_, reason, "the results of this run may be lost");
    }
    descriptor_ = -1;
}

void ResultsFile::warn(std::string_view failed_action, const std::string& reason,
                       std::string_view consequence) {
    if (!warned_) {
        warned_ = true;
        write_warning(warnings_, failed_action, reason, consequence);
    }
}
