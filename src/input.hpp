// Reading decimal integers from a stream the way scanf("%d") reads them, without its faults:
// a number outside the signed 32-bit range is refused instead of wrapped, and a number written
// with any amount of leading zeros is read in constant memory.
#pragma once

#include <cstdint>
#include <cstdio>

// An input of integers. Once a read has failed the input is over: every later read fails at
// once without touching the stream, so the dialogue ends the same way whatever made it fail.
struct entree {
    std::FILE* flux;
    bool finie;
};

// Skips white space (blank, \t, \n, \v, \f, \r), takes an optional sign and the decimal digits
// that follow, and leaves the first character after them unread. Stores the value in x and
// returns true when those digits make a signed 32-bit number. Returns false, leaves x as it
// was and ends the input on the end of the stream, on text that cannot begin a number (a sign
// that no digit follows is taken, like scanf does, and the text after it is left unread) and
// on a number out of range (its digits are all taken, so that the next read cannot start in
// the middle of it).
bool lireEntier(entree& e, std::int32_t& x);
