#pragma once

// The console: how the user's answers come in (Reader) and how every line goes out (Writer, the results
// file's lines too). Everything the program has to say is sent before it waits: output is held in memory
// while answers are at hand, and sent, the results file's first, before each read that may wait. An ending
// signal that has arrived ends the program before the next answer is taken, even one already read ahead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "reader.hpp"
#include "writer.hpp"

// The user's side of the dialogue: everything written to `out` is on the screen before `in` waits.
struct Console {
    Console(Reader reader, Writer writer) : in(std::move(reader)), out(std::move(writer)) {
        in.send_before_each_read(out);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Reader in;
    Writer out;
};

// Writes the prompt and reads one whole number: blanks and line ends skipped, an optional sign, decimal
// digits. A line that holds no number in the signed 32-bit range there (letters, a lone sign, too many
// digits) is thrown away and the prompt written again; what follows a number on its line meets the next
// read. Returns: the number; nothing when the input has ended (the prompt's line is then ended).
std::optional<std::int32_t> read_whole_number(Console& console, std::string_view prompt);

// Writes the question and reads one character, skipping blanks and line ends.
// Returns: the character; nothing when the input has ended (the question's line is then ended).
std::optional<char> read_answer(Console& console, std::string_view question);
