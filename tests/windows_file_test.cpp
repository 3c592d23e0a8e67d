// The Windows file layer, where a disk cannot be filled or a file held by another program from a test
// of the whole program: a line the file did not take whole is cut off again, and each fault is told in
// the system's words, the same as on a POSIX system where both have it.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h:
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os.hpp"
#include "os_test_seam.hpp"
#include "results_file.hpp"
#include "scratch_directory.hpp"

namespace {

namespace fs = std::filesystem;

class WindowsFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }
    void TearDown() override { os::test_seam::limit_free_space(-1); }

    fs::path file_path() const { return scratch_.path() / "morvinta.txt"; }

private:
    ScratchDirectory scratch_{"program1-windows"};
};

TEST_F(WindowsFile, LinesTheDiskTakesOnlyPartOfAreCutBackToTheLastWholeOne) {
    const std::string earlier = "               1/1/1753...... falls on a Monday\r\n";
    const std::string first = "...............1/1/1753...... falls on a Monday\n";
    const std::string second = "...............1/2/1753..... falls on a Tuesday\n";
    const long long first_on_disk = static_cast<long long>(first.size()) + 1;  // with its carriage return
    // Up to the carriage return but not its line feed, a whole line, a line and a character of the next.
    for (const long long room :
         {0LL, 16LL, first_on_disk - 1, first_on_disk, first_on_disk + 1, first_on_disk + 16}) {
        SCOPED_TRACE(room);
        write_file(file_path(), earlier);
        std::string reason;
        const os::AppendingFile file = os::open_for_appending(file_path().string().c_str(), reason);
        ASSERT_NE(file.descriptor, -1) << reason;
        os::test_seam::limit_free_space(room);
        const std::string kept = room >= first_on_disk ? first : "";
        EXPECT_EQ(append_whole_lines(file.descriptor, first + second, file.may_wait, reason), kept.size());
        EXPECT_EQ(reason, "No space left on device");
        os::test_seam::limit_free_space(-1);
        EXPECT_TRUE(os::flush_and_close(file, reason)) << reason;
        EXPECT_EQ(read_file(file_path()), earlier + kept.substr(0, kept.size() - (kept.empty() ? 0 : 1)) +
                                              (kept.empty() ? "" : "\r\n"));
    }
}

TEST_F(WindowsFile, HalfALineEndTakenRightAfterTheLastWholeLineIsCutBackToo) {
    // A torn last line set apart by a line end first: the disk takes its carriage return alone.
    const std::string torn(4095, 'x');
    write_file(file_path(), torn);
    std::string reason;
    const os::AppendingFile file = os::open_for_appending(file_path().string().c_str(), reason);
    ASSERT_NE(file.descriptor, -1) << reason;
    EXPECT_TRUE(file.ends_mid_line);
    os::test_seam::limit_free_space(1);
    EXPECT_EQ(append_whole_lines(file.descriptor, "\n...............1/1/1753...... falls on a Monday\n",
                                 file.may_wait, reason),
              0U);
    EXPECT_EQ(reason, "No space left on device");
    os::test_seam::limit_free_space(-1);
    EXPECT_TRUE(os::flush_and_close(file, reason)) << reason;
    EXPECT_EQ(read_file(file_path()), torn);
}

TEST_F(WindowsFile, AFlushThatFailsIsTold) {
    std::string reason;
    const os::AppendingFile file = os::open_for_appending(file_path().string().c_str(), reason);
    ASSERT_NE(file.descriptor, -1) << reason;
    EXPECT_EQ(append_whole_lines(file.descriptor, "a whole line\n", file.may_wait, reason), 13U);
    os::test_seam::fail_next_flush();
    EXPECT_FALSE(os::flush_and_close(file, reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(WindowsFile, AFileThatCannotBeOpenedIsToldInClearWords) {
    std::string reason;
    fs::create_directory(file_path());
    EXPECT_EQ(os::open_for_appending(file_path().string().c_str(), reason).descriptor, -1);
    EXPECT_EQ(reason, "Is a directory");
    fs::remove(file_path());

    // Another program holds the file open and shares it with no one.
    const HANDLE held = CreateFileW(file_path().wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(os::open_for_appending(file_path().string().c_str(), reason).descriptor, -1);
    EXPECT_EQ(reason, "The file is in use by another program");
    CloseHandle(held);
}

}  // namespace
