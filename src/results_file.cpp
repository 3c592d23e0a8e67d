#include "results_file.hpp"

#include <string>

#include "os.hpp"

namespace {

constexpr std::string_view not_kept = "results are shown on the console only";

}  // namespace

ResultsFile::ResultsFile(const char* path, std::ostream& warnings) {
    int error_number = 0;
    descriptor_ = os::open_for_appending(path, error_number);
    if (descriptor_ == -1) {
        write_warning(warnings, "open " + std::string(path) + " for appending", error_number, not_kept);
        return;
    }
    buffer_.emplace(descriptor_, os::append_whole, [&warnings, name = std::string(path)](int reason) {
        write_warning(warnings, "write to " + name, reason, not_kept);
    });
    stream_.rdbuf(&*buffer_);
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
    os::close_descriptor(descriptor_);
    descriptor_ = -1;
}
