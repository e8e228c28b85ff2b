// Reading decimal integers from a stream the way scanf("%d") reads them, without its faults:
// a number outside the signed 32-bit range is refused instead of wrapped, and a number written
// with any amount of leading zeros is read in constant memory.
#pragma once

#include <cstdint>
#include <cstdio>

// An input of integers. A number out of range ends it for good: every later read fails at
// once without touching the stream, since the digits of that number are already gone.
struct entree {
    std::FILE* flux;
    bool finie;
};

// Skips white space (blank, \t, \n, \v, \f, \r), takes an optional sign and the decimal digits
// that follow, and leaves the first character after them unread. Stores the value in x and
// returns true when those digits make a signed 32-bit number. Otherwise returns false and
// leaves x as it was:
//  - at the end of the stream or on a read error (the stream's indicators tell which);
//  - on text that cannot begin a number, which stays unread, as scanf leaves it; a sign that
//    no digit follows is taken, and the next read goes on after it;
//  - on a number out of range, whose digits are all taken: this ends the input.
bool lireEntier(entree& e, std::int32_t& x);
