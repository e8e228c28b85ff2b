// Printing to standard output, and nothing more once it has failed.
#pragma once

#include <cstdio>

// Prints format and its values to standard output as std::printf does, unless a write of
// standard output has failed before, in which case it prints nothing. A failed write sets
// the stream's error indicator, and only a failure does, so once the output has stopped it
// stays stopped: no later text reaches it, whatever the stream's buffering. Within one call,
// the C library stops at the write that fails. Cannot fail otherwise; the caller learns of a
// failure from std::ferror(stdout).
//
// Each format is one of the program's own literal texts. One without values holds no
// conversion, so it is written as it stands, which is what printf would write, by the same
// buffered stream, for less work.
template <typename... Valeurs> void ecrire(const char* format, Valeurs... valeurs)
{
    if (std::ferror(stdout) != 0) {
        return;
    }
    if constexpr (sizeof...(Valeurs) == 0) {
        std::fputs(format, stdout);
    } else {
        std::printf(format, valeurs...);
    }
}
