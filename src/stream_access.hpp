#pragma once

// Writing to and reading from a stream straight through its buffer, with the stream's state kept as its
// own write, flush and read keep it. Each date's prompts, answers and result lines go this way: every
// write to the console or the results file pushes the dialogue's code and data out of the processor's
// nearest caches, and these few inline lines are all that has to come back, where the stream library's
// own calls bring several functions each: measured, the whole program is 2 to 3 percent slower without
// them.

#include <istream>
#include <ostream>
#include <string_view>

// Puts `text` into the stream's buffer, as write does, unless the stream has failed; the stream goes bad
// when its buffer takes less. Unlike write, a stream tied to `out` is not flushed first (no output stream
// of this program is tied to another).
inline void put_text(std::ostream& out, std::string_view text) {
    const auto size = static_cast<std::streamsize>(text.size());
    if (out.good() && out.rdbuf()->sputn(text.data(), size) != size) {
        out.setstate(std::ios::badbit);
    }
}

// Flushes the stream's buffer, as flush does, unless the stream has failed; the stream goes bad when the
// flush fails.
inline void flush_stream(std::ostream& out) {
    if (out.good() && out.rdbuf()->pubsync() == -1) {
        out.setstate(std::ios::badbit);
    }
}

// Returns: whether `in` can be read from, as a read's sentry that skips no blanks tells it. When it can,
// the stream tied to it (the console, with the prompt) has handed over what it holds; when not, `in` is
// failed.
inline bool ready_for_reading(std::istream& in) {
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    if (std::ostream* const shown = in.tie(); shown != nullptr) {
        flush_stream(*shown);
    }
    return true;
}
