#pragma once

// The console: how the user's answers come in (Reader) and how every line goes out (Writer, the results
// file's lines too). Everything the program has to say is sent before it waits: output is held in memory
// while answers are at hand, and sent, the results file's first, before each read that may wait. An ending
// signal that has arrived ends the program before the next answer is taken, even one already read ahead.

#include <array>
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

// A prompt or question, kept in a block of a fixed size so that it is copied as one move of that size.
struct Prompt {
    static constexpr std::size_t span = 64;

    template <std::size_t size_with_nul>
    constexpr Prompt(const char (&words)[size_with_nul])  // NOLINT(google-explicit-constructor)
        : size(size_with_nul - 1) {
        static_assert(size_with_nul - 1 <= span, "a prompt longer than its block");
        for (std::size_t i = 0; i < size; ++i) {
            text[i] = words[i];
        }
    }

    std::array<char, span> text{};  // the words, then NUL characters
    std::size_t size;
};

// Writes the prompt and reads one whole number: blanks and line ends skipped, an optional sign, decimal
// digits. A line that holds no number in the signed 32-bit range there (letters, a lone sign, too many
// digits) is thrown away and the prompt written again; what follows a number on its line meets the next
// read. Returns: the number; nothing when the input has ended (the prompt's line is then ended).
std::optional<std::int32_t> read_whole_number(Console& console, const Prompt& prompt);

// Writes the question and reads one character, skipping blanks and line ends.
// Returns: the character; nothing when the input has ended (the question's line is then ended).
std::optional<char> read_answer(Console& console, const Prompt& question);
