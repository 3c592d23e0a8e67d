#include "descriptor_buffers.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "expected_dialogue.hpp"
#include "report.hpp"

namespace {

using namespace texts;

// A descriptor that takes `room` characters, each hand-over whole or not at all, as a filling disk does.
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

}  // namespace
