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
    buffer_.emplace(descriptor_, os::append_whole,
                    [this](const std::string& failure) { warn("write to " + name_, failure, not_kept); });
    stream_.rdbuf(&*buffer_);
    if (file.ends_mid_line) {
        buffer_->sputc('\n');  // goes out with the first line, which so starts on a line of its own
    }
}

ResultsFile::~ResultsFile() {
    close();
}

void ResultsFile::close() {
    if (descriptor_ == -1) {
        return;
    }
    stream_.rdbuf(nullptr);
    buffer_.reset();  // hands over what is still collected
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
