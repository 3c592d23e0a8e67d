#include "descriptor_buffers.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "expected_dialogue.hpp"
#include "report.hpp"
#include "scratch_directory.hpp"

namespace {

using namespace texts;

// A descriptor that takes `room` characters, each write whole or not at all, as a filling disk does.
struct FillingDisk {
    std::size_t room = 0;
    std::vector<std::string> handed_over;
};
FillingDisk disk;

bool hand_to_disk(int /*descriptor*/, const char* text, std::size_t size, std::string& reason) {
    std::size_t used = 0;
    for (const std::string& piece : disk.handed_over) {
        used += piece.size();
    }
    if (used + size > disk.room) {
        reason = "No space left on device";
        return false;
    }
    disk.handed_over.emplace_back(text, size);
    return true;
}

TEST(DescriptorOutputBuffer, HandsOverEachFlushWholeAndNothingAfterTheFirstFailure) {
    disk = {2 * monday_1753_file.size() + 10, {}};
    std::vector<std::string> reasons;
    {
        DescriptorOutputBuffer buffer(3, hand_to_disk,
                                      [&reasons](const std::string& reason) { reasons.push_back(reason); });
        std::ostream file(&buffer);
        for (int date = 0; date < 4; ++date) {
            write_result_line(file, {1, 1, 1753}, 2);
        }
        write_summary_line(file, 4);
        EXPECT_TRUE(file.bad());

        disk.room = 1000;  // space comes back: the run still writes nothing more
        file.clear();
        write_summary_line(file, 4);
        EXPECT_TRUE(file.bad());
    }
    EXPECT_EQ(disk.handed_over, (std::vector<std::string>{monday_1753_file, later_monday_1753_file}));
    EXPECT_EQ(reasons, std::vector<std::string>{"No space left on device"});
}

TEST(DescriptorOutputBuffer, HandsOverTextLongerThanItselfInOrder) {
    disk = {100000, {}};
    std::string text;
    for (int line = 0; text.size() < 5000; ++line) {
        text += std::to_string(line) + '\n';
    }
    {
        DescriptorOutputBuffer buffer(3, hand_to_disk, [](const std::string& /*reason*/) { FAIL(); });
        std::ostream file(&buffer);
        file << "start\n";
        file.write(text.data(), static_cast<std::streamsize>(text.size())).flush();
        EXPECT_TRUE(file.good());
    }
    std::string joined;
    for (const std::string& piece : disk.handed_over) {
        joined += piece;
    }
    EXPECT_EQ(joined, "start\n" + text);
    EXPECT_GT(disk.handed_over.size(), 1u);
}

TEST(DescriptorInputBuffer, ReadsNothingMoreAfterTheFirstEndOfInput) {
    // A terminal gives an end of input at Ctrl-D and goes on taking keys after it; a growing file stands
    // in for it here. The end of input the dialogue has seen must stay the end.
    const ScratchDirectory scratch("program1-input");
    ASSERT_FALSE(scratch.path().empty());
    const auto typed = scratch.path() / "typed";
    write_file(typed, "7");
    std::FILE* const file = std::fopen(typed.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    DescriptorInputBuffer buffer(fileno(file));
    std::istream in(&buffer);
    std::string first;
    in >> first;
    EXPECT_EQ(first, "7");
    EXPECT_TRUE(in.eof());

    std::ofstream(typed, std::ios::app) << "8\n";
    in.clear();
    EXPECT_EQ(in.get(), std::istream::traits_type::eof());
    std::fclose(file);
}

}  // namespace
