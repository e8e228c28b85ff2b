// The program's messages, byte for byte, as the tests expect them: the two removal messages
// for a value x, and the line that says which standard stream failed and why.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

inline std::string reussie(const std::string& x)
{
    return " \n Suppression reussie de la valeur " + x + " \n";
}

inline std::string absente(const std::string& x)
{
    return " \n  l'element " + x + "   n'existe pas dans la liste \n ";
}

// The line that the program writes on standard error when a standard stream fails. The cause
// is worded by the C library of the build under test: this platform's, or, for EIO, the
// one that SUPPRESSION_TEXTE_EIO names, where another build runs (the web build's C library
// says "I/O error").
inline std::string panne(const std::string& flux, int cause)
{
    const char* eio = std::getenv("SUPPRESSION_TEXTE_EIO");
    const std::string texte = cause == EIO && eio != nullptr ? eio : std::strerror(cause);
    return "suppression: " + flux + ": " + texte + "\n";
}
