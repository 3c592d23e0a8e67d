#include "stream_access.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Takes `room` characters in all, and fails every flush when told to.
class SmallBuffer : public std::streambuf {
public:
    explicit SmallBuffer(std::size_t room) : room_(room) {}

    std::string taken;
    bool flush_fails = false;
    int flushes = 0;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::size_t fits = std::min(static_cast<std::size_t>(count), room_ - taken.size());
        taken.append(text, fits);
        return static_cast<std::streamsize>(fits);
    }
    int sync() override {
        ++flushes;
        return flush_fails ? -1 : 0;
    }

private:
    std::size_t room_;
};

TEST(PutText, PutsAllOfTheTextOrMakesTheStreamBad) {
    SmallBuffer buffer(5);
    std::ostream out(&buffer);
    put_text(out, "abc");
    EXPECT_TRUE(out.good());
    put_text(out, "defg");
    EXPECT_TRUE(out.bad());
    put_text(out, "h");  // a failed stream takes nothing more
    EXPECT_EQ(buffer.taken, "abcde");
}

TEST(FlushStream, FlushesOrMakesTheStreamBad) {
    SmallBuffer buffer(100);
    std::ostream out(&buffer);
    flush_stream(out);
    EXPECT_TRUE(out.good());
    buffer.flush_fails = true;
    flush_stream(out);
    EXPECT_TRUE(out.bad());
    flush_stream(out);  // a failed stream is flushed no more
    EXPECT_EQ(buffer.flushes, 2);
}

TEST(ReadyForReading, ShowsTheTiedStreamFirstAndFailsAStreamThatHasEnded) {
    SmallBuffer screen(100);
    std::ostream shown(&screen);
    std::istringstream in("7");
    in.tie(&shown);
    EXPECT_TRUE(ready_for_reading(in));
    EXPECT_EQ(screen.flushes, 1);

    in.setstate(std::ios::eofbit);
    EXPECT_FALSE(ready_for_reading(in));
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(screen.flushes, 1);  // nothing to show for a read that cannot be made
}

}  // namespace
