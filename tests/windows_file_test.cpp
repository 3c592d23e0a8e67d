// The Windows file layer, where a disk cannot be filled or a file held by another program from a test
// of the whole program: a line the file did not take whole is cut off again, and each fault is told in
// the system's words, the same as on a POSIX system where both have it.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "os.hpp"
#include "os_test_seam.hpp"
#include "reader.hpp"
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
        EXPECT_EQ(append_whole_lines(file.descriptor, first + second, file.regular_file, reason),
                  kept.size());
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
                                 file.regular_file, reason),
              0U);
    EXPECT_EQ(reason, "No space left on device");
    os::test_seam::limit_free_space(-1);
    EXPECT_TRUE(os::flush_and_close(file, reason)) << reason;
    EXPECT_EQ(read_file(file_path()), torn);
}

// Windows reads its console in text mode, where 0x1A ends the input: a UTF-16 input is read in binary
// mode from just after its byte-order mark, even when the first read brings one byte of the mark alone.
TEST(WindowsInput, Utf16WhoseFirstReadBringsOneByteIsReadWhole) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY | _O_TEXT);
    ASSERT_NE(descriptor, -1);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(write_end, "\xFF", 1, &written, nullptr));
    // The rest (the mark's second byte, U+041A and a line end) once the reader has taken the first byte.
    const auto type_the_rest = [](void* pipe) -> DWORD {
        const HANDLE end = static_cast<HANDLE>(pipe);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        DWORD waiting = 1;
        while (PeekNamedPipe(end, nullptr, 0, nullptr, &waiting, nullptr) && waiting != 0 &&
               std::chrono::steady_clock::now() < deadline) {
            SwitchToThread();
        }
        DWORD typed = 0;
        (void)WriteFile(end, "\xFE\x1A\x04\n\x00", 5, &typed, nullptr);
        CloseHandle(end);
        return 0;
    };
    const HANDLE typist = CreateThread(nullptr, 0, type_the_rest, write_end, 0, nullptr);
    ASSERT_NE(typist, nullptr);
    Reader in(descriptor);
    std::string text;
    for (int character = in.peek(); character != Reader::end; character = in.peek()) {
        text += static_cast<char>(character);
        in.take();
    }
    WaitForSingleObject(typist, INFINITE);
    CloseHandle(typist);
    _close(descriptor);
    EXPECT_EQ(text, "\xD0\x9A\n");  // U+041A and the line end, in UTF-8
}

TEST_F(WindowsFile, AFlushThatFailsIsTold) {
    std::string reason;
    const os::AppendingFile file = os::open_for_appending(file_path().string().c_str(), reason);
    ASSERT_NE(file.descriptor, -1) << reason;
    EXPECT_EQ(append_whole_lines(file.descriptor, "a whole line\n", file.regular_file, reason), 13U);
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
