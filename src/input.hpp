// Reading decimal integers from a stream the way scanf("%d") reads them, without its faults:
// a number outside the signed 32-bit range is refused instead of wrapped, and a number written
// with any amount of leading zeros is read in constant memory.
#pragma once

#include <cstdint>
#include <cstdio>

// An input of integers. A number out of range or a read error ends it for good: every later
// read fails at once without touching the stream. After a read error, `cause` holds the errno
// that the failed read left; it stays 0 otherwise.
struct entree {
    std::FILE* flux = nullptr;
    bool finie = false;
    int cause = 0;
};

// Skips white space (blank, \t, \n, \v, \f, \r), takes an optional sign and the decimal digits
// that follow, and leaves the first character after them unread. Stores the value in x and
// returns true when those digits make a signed 32-bit number. Otherwise returns false and
// leaves x as it was:
//  - at the end of the stream, unless digits came before it, which make a value as with "%d";
//  - on a read error, even just after digits, which may have been cut short; e.cause says why
//    and the input is over;
//  - on text that cannot begin a number, which stays unread, as scanf leaves it; a sign that
//    no digit follows is taken, and the next read goes on after it;
//  - on a number out of range, whose digits are all taken: this ends the input.
bool lireEntier(entree& e, std::int32_t& x);

// True when the stream is a terminal's, a console window say, whose user sees what is written
// as it comes. False where the platform cannot tell.
bool estUnTerminal(std::FILE* flux);
