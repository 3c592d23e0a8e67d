#pragma once

// Copies and fills of a size fixed at compile time, made of moves of 16 characters: a longer copy of a
// fixed size may become a `rep movs`, which costs an instruction or more for every 8 characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

// Returns: `size` rounded up to a multiple of 16.
constexpr std::size_t rounded_to_sixteen(std::size_t size) {
    return (size + 15) / 16 * 16;
}

// Copies `size` characters (a multiple of 16) as moves of 16.
template <std::size_t size>
inline void move_in_sixteens(char* to, const char* from) {
    static_assert(size % 16 == 0);
    [&]<std::size_t... sixteen>(std::index_sequence<sixteen...>) {
        (std::memcpy(to + 16 * sixteen, from + 16 * sixteen, 16), ...);
    }
    (std::make_index_sequence<size / 16>{});
}

// Puts `columns` copies of `character` at `at`, exactly, as moves of 8: one for every 8 columns, and one
// more for the rest that ends at the last column (over columns already filled).
template <std::size_t columns>
inline void fill_columns(char* at, char character) {
    if constexpr (columns < 8) {
        std::memset(at, character, columns);
    } else {
        const std::uint64_t eight = 0x0101010101010101U * static_cast<unsigned char>(character);
        [&]<std::size_t... move>(std::index_sequence<move...>) {
            (std::memcpy(at + 8 * move, &eight, 8), ...);
        }
        (std::make_index_sequence<columns / 8>{});
        if constexpr (columns % 8 != 0) {
            std::memcpy(at + columns - 8, &eight, 8);
        }
    }
}

// Texts laid one after another in a block whose size is a multiple of 16, the rest NUL characters, so
// that they are copied as one move_in_sixteens.
template <std::size_t text_size>
struct PaddedText {
    static constexpr std::size_t size = text_size;  // the texts' characters
    static constexpr std::size_t moved = rounded_to_sixteen(text_size);
    std::array<char, moved> block{};
};

// Returns: `texts` one after another in a PaddedText of `size` characters, their sum.
template <std::size_t size, typename... Texts>
constexpr PaddedText<size> padded(Texts... texts) {
    PaddedText<size> padded_text;
    std::size_t at = 0;
    for (const std::string_view text : {std::string_view(texts)...}) {
        for (const char character : text) {
            padded_text.block[at++] = character;
        }
    }
    return padded_text;
}
