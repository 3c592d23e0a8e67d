#include "console.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "expected_dialogue.hpp"
#include "os.hpp"
#include "report.hpp"
#include "scratch_directory.hpp"

namespace {

using namespace texts;

// Returns: everything the reader still holds.
std::string rest_of(Reader& in) {
    std::string rest;
    for (int character = in.peek(); character != Reader::end; character = in.peek()) {
        rest += static_cast<char>(character);
        in.take();
    }
    return rest;
}

// What two descriptors were handed, in order: a disk that takes `room` characters and keeps the whole
// lines of a write that does not fit (as the results file does), and a console that takes everything.
struct Sinks {
    std::size_t room = 0;
    std::vector<std::string> to_disk;
    std::vector<std::string> to_console;
    std::vector<std::string> events;  // "disk", "console" and "warning", in the order they happened
};
Sinks sinks;

std::size_t hand_to_disk(int /*descriptor*/, std::string_view text, bool /*regular_file*/,
                         std::string& reason) {
    std::size_t used = 0;
    for (const std::string& piece : sinks.to_disk) {
        used += piece.size();
    }
    std::size_t kept = text.size();
    if (used + text.size() > sinks.room) {
        reason = "No space left on device";
        const std::string_view fits = text.substr(0, sinks.room - used);
        kept = fits.rfind('\n') + 1;  // npos + 1 is 0
    }
    if (kept > 0) {
        sinks.to_disk.emplace_back(text.substr(0, kept));
        sinks.events.emplace_back("disk");
    }
    return kept;
}

std::size_t hand_to_console(int /*descriptor*/, std::string_view text, bool /*regular_file*/, std::string&) {
    sinks.to_console.emplace_back(text);
    sinks.events.emplace_back("console");
    return text.size();
}

void note_warning(const std::string& reason) {
    sinks.events.push_back("warning: " + reason);
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces) {
        all += piece;
    }
    return all;
}

TEST(Writer, HoldsEverythingUntilItIsSent) {
    sinks = {1000, {}, {}, {}};
    Writer file(3, true, hand_to_disk, note_warning);
    file.write(monday_1753_file);
    file.write(later_monday_1753_file);
    EXPECT_TRUE(sinks.to_disk.empty());
    file.send();
    EXPECT_EQ(sinks.to_disk, std::vector<std::string>{monday_1753_file + later_monday_1753_file});
}

TEST(Writer, KeepsTheWholeLinesAFullDiskTookAndNothingAfter) {
    sinks = {2 * monday_1753_file.size() + 10, {}, {}, {}};
    Writer file(3, true, hand_to_disk, note_warning);
    for (int date = 0; date < 4; ++date) {
        ResultLine line = lay_out_result_line(DateTriple{1, 1, 1753}, 2);
        write_result_line(file, date == 0 ? ' ' : '.', line);
    }
    file.send();
    sinks.room = 1000;  // space comes back: the run still writes nothing more
    write_summary_line(file, 4);
    file.send();
    EXPECT_EQ(joined(sinks.to_disk), monday_1753_file + later_monday_1753_file);
    EXPECT_EQ(sinks.events, (std::vector<std::string>{"disk", "warning: No space left on device"}));
}

TEST(Writer, SendsByItselfBeforeATextWouldTakeItPastItsLimit) {
    std::string memory;
    Writer out(memory, 100);
    out.write(std::string(60, 'a'));
    out.write(std::string(40, 'b'));
    EXPECT_EQ(memory, "");
    out.write("c");
    EXPECT_EQ(memory, std::string(60, 'a') + std::string(40, 'b'));
    out.write(std::string(150, 'd'));  // longer than the limit: held all the same
    out.send();
    EXPECT_EQ(memory, std::string(60, 'a') + std::string(40, 'b') + "c" + std::string(150, 'd'));
}

TEST(Writer, GivesAPipeWholeLinesInPiecesItTakesAtOnce) {
    sinks = {};
    Writer console(1, false, hand_to_console, note_warning);
    std::string all;
    for (int date = 0; all.size() < 3 * os::atomic_write_size; ++date) {
        const std::string text = date % 5 == 4 ? continue_question : monday_1753_console;
        console.write(text);
        all += text;
    }
    console.send();
    EXPECT_EQ(joined(sinks.to_console), all);
    for (std::size_t i = 0; i < sinks.to_console.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(sinks.to_console[i].size(), os::atomic_write_size);
        if (i + 1 < sinks.to_console.size()) {
            EXPECT_EQ(sinks.to_console[i].back(), '\n');
        }
    }
}

TEST(NextPiece, IsAllOfTheRestForARegularFileAndAtMostWhatAPipeTakesWholeForAPipe) {
    struct Case {
        const char* name;
        std::string rest;
        bool in_pieces;
        std::size_t size;  // of the first piece
    };
    const std::size_t whole = os::atomic_write_size;
    const std::string line(99, 'x');
    const Case cases[] = {
        {"ARegularFileGetsAllInOneWrite", std::string(3 * whole + 5, 'x'), false, 3 * whole + 5},
        {"APipeGetsExactlyWhatItTakesWholeWithoutALineEnd", std::string(whole, 'x'), true, whole},
        {"APipeGetsOneCharacterLessThanThatAsItIs", std::string(whole - 1, 'x'), true, whole - 1},
        {"APipeGetsALongerLineInPartsOfWhatItTakesWhole", std::string(whole + 1, 'x'), true, whole},
        {"APipeGetsTheWholeLinesThatFit", std::string(whole - 1, 'x') + "\n" + line, true, whole},
        {"APipeGetsALineEndingJustPastTheBorderCutAtTheLineBefore",
         line + "\n" + std::string(whole - line.size() - 1, 'x') + "\n", true, line.size() + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(next_piece(c.rest, c.in_pieces).size(), c.size);
    }
}

// A console and a results file as the dialogue links them; `room` is what the disk takes.
struct LinkedOutput {
    Writer console{1, true, hand_to_console, note_warning};
    Writer file{3, true, hand_to_disk, note_warning};
    explicit LinkedOutput(std::size_t room) {
        sinks = {room, {}, {}, {}};
        console.send_after(file);
    }
    // Writes one date to both, as the dialogue does: prompts, the console's line, the file's line.
    void date() {
        console.write(date_prompts);
        console.write(monday_1753_console);
        file.write(monday_1753_file);
        console.write(continue_question);
    }
};

TEST(Writer, SendsTheResultsFileFirst) {
    LinkedOutput output(1000);
    output.date();
    output.date();
    output.console.send();
    EXPECT_EQ(sinks.events, (std::vector<std::string>{"disk", "console"}));
    EXPECT_EQ(joined(sinks.to_disk), monday_1753_file + monday_1753_file);
}

TEST(Writer, ShowsTheConsoleUpToTheDateTheFileFailedAtBeforeTheWarning) {
    LinkedOutput output(monday_1753_file.size() + 10);  // room for one date's line
    output.date();
    output.date();
    output.date();
    output.console.send();
    const std::string first_date = date_prompts + monday_1753_console + continue_question;
    const std::string up_to_the_failed_line = date_prompts + monday_1753_console;
    EXPECT_EQ(sinks.events,
              (std::vector<std::string>{"disk", "console", "warning: No space left on device", "console"}));
    ASSERT_EQ(sinks.to_console.size(), 2U);
    EXPECT_EQ(sinks.to_console[0], first_date + up_to_the_failed_line);
    EXPECT_EQ(sinks.to_console[1], continue_question + first_date);
}

TEST(Reader, ReadsNothingMoreAfterTheFirstEndOfInput) {
    // A terminal gives an end of input at Ctrl-D and goes on taking keys after it; a growing file stands
    // in for it here. The end of input the dialogue has seen must stay the end.
    const ScratchDirectory scratch("program1-input");
    ASSERT_FALSE(scratch.path().empty());
    const auto typed = scratch.path() / "typed";
    write_file(typed, "7");
    std::FILE* const file = std::fopen(typed.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Reader in(fileno(file));
    std::string screen;
    Console console{std::move(in), Writer(screen)};
    EXPECT_EQ(read_whole_number(console, "? "), 7);
    std::ofstream(typed, std::ios::app) << "8\n";
    EXPECT_EQ(read_whole_number(console, "? "), std::nullopt);
    EXPECT_EQ(read_answer(console, "?? "), std::nullopt);
    console.out.send();
    EXPECT_EQ(screen, "? ? \n?? \n");
    std::fclose(file);
}

// Checks that each input (first) is read as its text (second), from memory and from a file.
void expect_read_as(std::span<const std::pair<std::string, std::string>> cases) {
    const ScratchDirectory scratch("program1-input");
    ASSERT_FALSE(scratch.path().empty());
    for (const auto& [input, read] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        Reader in_memory(input);
        EXPECT_EQ(rest_of(in_memory), read);
        write_file(scratch.path() / "input", input);
        std::FILE* const file = std::fopen((scratch.path() / "input").string().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        Reader from_file(fileno(file));
        EXPECT_EQ(rest_of(from_file), read);
        std::fclose(file);
    }
}

TEST(Reader, SkipsAByteOrderMarkOnlyAtTheVeryStart) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF"
         "7\n",
         "7\n"},
        {"\xEF\xBB\xBF", ""},
        {"7\xEF\xBB\xBF\n", "7\xEF\xBB\xBF\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
        {"\xEF\xBB"
         "7",
         "\xEF\xBB"
         "7"},
        {"\xEF", "\xEF"},
    };
    expect_read_as(cases);
}

// Returns: `bytes` as a string, NUL bytes included.
template <std::size_t size>
std::string bytes(const char (&text)[size]) {
    return std::string(text, size - 1);
}

TEST(Reader, ReadsUtf16AsTheTextItHoldsInUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {bytes("\xFF\xFE"
               "7\0\n\0"),
         "7\n"},
        {bytes("\xFE\xFF\0"
               "7\0\n"),
         "7\n"},
        {bytes("\xFF\xFE\xE9\0\xAC\x20"), "\xC3\xA9\xE2\x82\xAC"},  // U+00E9, U+20AC
        {bytes("\xFF\xFE\x3D\xD8\x00\xDE"), "\xF0\x9F\x98\x80"},    // U+1F600, a surrogate pair
        {bytes("\xFE\xFF\xD8\x3D\xDE\x00"), "\xF0\x9F\x98\x80"},
        {bytes("\xFF\xFE\x3D\xD8"), "\xEF\xBF\xBD"},  // half a pair at the end: U+FFFD
        {bytes("\xFF\xFE\x3D\xD8"
               "7\0"),
         "\xEF\xBF\xBD"
         "7"},
        {bytes("\xFF\xFE\x00\xDE"
               "7\0"),
         "\xEF\xBF\xBD"
         "7"},
        {bytes("\xFF\xFE"
               "7\0\n"),
         "7\xEF\xBF\xBD"},                  // an odd last character
        {bytes("\xFF\xFE\x1A\0"), "\x1A"},  // U+001A is an ordinary character
        {bytes("\xFF\xFE"), ""},
        {bytes("\xFF"), "\xFF"},  // no mark: the bytes as they are
        {bytes("7\xFF\xFE"), "7\xFF\xFE"},
    };
    expect_read_as(cases);
}

TEST(Reader, ReadsAUtf16LineLongerThanItsBlock) {
    // 60,000 U+4E00, then a line end: more than a block holds, in UTF-16 and in UTF-8.
    std::string utf16 = "\xFF\xFE";
    std::string utf8;
    for (int i = 0; i < 60000; ++i) {
        utf16 += bytes("\x00\x4E");
        utf8 += "\xE4\xB8\x80";
    }
    const std::pair<std::string, std::string> cases[] = {{utf16 + bytes("\n\0"
                                                                        "7\0"),
                                                          utf8 + "\n7"}};
    expect_read_as(cases);
}

#ifndef _WIN32
// Returns: what a Reader reads of `input` when it comes through a pipe one character at a time, each only
// once the one before has been taken.
std::string read_one_character_at_a_time(const std::string& input) {
    int ends[2];
    if (pipe(ends) != 0) {
        return "no pipe";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::thread typist([&] {
        for (const char character : input) {
            int unread = 1;
            while (ioctl(ends[1], FIONREAD, &unread) == 0 && unread > 0 &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();  // until the reader has taken the character before
            }
            if (write(ends[1], &character, 1) != 1) {
                break;  // the reader has gone: what it read is compared
            }
        }
        close(ends[1]);
    });
    Reader in(ends[0]);
    std::string read = rest_of(in);
    typist.join();
    close(ends[0]);
    return read;
}

TEST(Reader, ReadsUtf16ThatComesOneCharacterAtATime) {
    // A surrogate pair, and each UTF-16 unit, split across reads.
    EXPECT_EQ(read_one_character_at_a_time(bytes("\xFF\xFE\x3D\xD8\x00\xDE"
                                                 "7\0\n\0\x3D\xD8")),
              "\xF0\x9F\x98\x80"
              "7\n\xEF\xBF\xBD");
}

TEST(Reader, SkipsAByteOrderMarkThatComesOneCharacterAtATime) {
    EXPECT_EQ(read_one_character_at_a_time("\xEF\xBB\xBF"
                                           "7\n"),
              "7\n");
}
#endif

struct NumberCase {
    const char* name;
    std::string input;
    std::optional<std::int32_t> number;  // nothing: the input ended first
    int prompts;                         // how often the prompt was written
    std::string left;                    // what the next read meets
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

class ReadWholeNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadWholeNumber, TakesASignAndDigitsAndDropsALineWithoutANumber) {
    const NumberCase& c = GetParam();
    std::string screen;
    Console console{Reader(c.input), Writer(screen)};
    EXPECT_EQ(read_whole_number(console, "? "), c.number);
    console.out.send();
    std::string prompts;
    for (int i = 0; i < c.prompts; ++i) {
        prompts += "? ";
    }
    EXPECT_EQ(screen, c.number ? prompts : prompts + "\n");
    EXPECT_EQ(rest_of(console.in), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadWholeNumber,
    testing::Values(
        NumberCase{"Plain", "42\n", 42, 1, "\n"},
        NumberCase{"EveryBlankAndLineEndSkipped", " \t\v\f\r\n 7 x", 7, 1, " x"},
        NumberCase{"PlusSign", "+5\n", 5, 1, "\n"}, NumberCase{"MinusZero", "-0\n", 0, 1, "\n"},
        NumberCase{"LeadingZeros", "000000000000000000007\n", 7, 1, "\n"},
        NumberCase{"Highest", "2147483647\n", INT32_MAX, 1, "\n"},
        NumberCase{"Lowest", "-2147483648\n", INT32_MIN, 1, "\n"},
        NumberCase{"OneAboveTheHighest", "2147483648 1\n5\n", 5, 2, "\n"},
        NumberCase{"OneBelowTheLowest", "-2147483649\n5\n", 5, 2, "\n"},
        NumberCase{"ManyDigits", "99999999999999999999999999\n5\n", 5, 2, "\n"},
        NumberCase{"SevenPastSixtyFourBits", "18446744073709551623\n5\n", 5, 2, "\n"},
        NumberCase{"LoneSign", "-\n5\n", 5, 2, "\n"}, NumberCase{"TwoSigns", "+-5\n6\n", 6, 2, "\n"},
        NumberCase{"BlankAfterTheSign", "- 5\n6\n", 6, 2, "\n"},
        NumberCase{"LettersBeforeTheNumber", "abc 5\n6\n", 6, 2, "\n"},
        NumberCase{"DigitsThenLetters", "12abc\n", 12, 1, "abc\n"},
        NumberCase{"NoHexadecimal", "0x10\n", 0, 1, "x10\n"}, NumberCase{"NoExponent", "1e5\n", 1, 1, "e5\n"},
        NumberCase{"NumberAtTheEnd", "5", 5, 1, ""}, NumberCase{"NothingAtAll", "", std::nullopt, 1, ""},
        NumberCase{"OnlyBlanks", " \n\t ", std::nullopt, 1, ""},
        NumberCase{"LoneSignAtTheEnd", "-", std::nullopt, 1, ""},
        NumberCase{"TooManyDigitsAtTheEnd", "99999999999", std::nullopt, 1, ""},
        NumberCase{"LettersAtTheEnd", "x", std::nullopt, 2, ""}),
    [](const testing::TestParamInfo<NumberCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
