#include "input.hpp"

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace {

// The next character of the stream, as std::getc gives it. The program reads its input on one
// thread, so where the platform has a read that skips the stream's lock, that one is used:
// it costs a fraction of a locked call per character.
int lireCaractere(std::FILE* flux)
{
#if defined(_WIN32)
    return _getc_nolock(flux);
#elif defined(__unix__) || defined(__APPLE__)
    return getc_unlocked(flux);
#else
    return std::getc(flux);
#endif
}

bool estBlanc(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool estChiffre(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool estUnTerminal(std::FILE* flux)
{
#if defined(_WIN32)
    return _isatty(_fileno(flux)) != 0;
#elif defined(__unix__) || defined(__APPLE__)
    return isatty(fileno(flux)) != 0;
#else
    return false;
#endif
}

bool lireEntier(entree& e, std::int32_t& x)
{
    if (e.finie) {
        return false;
    }
    int c = lireCaractere(e.flux);
    while (estBlanc(c)) {
        c = lireCaractere(e.flux);
    }
    const bool negatif = (c == '-');
    if (c == '-' || c == '+') {
        c = lireCaractere(e.flux);
    }
    // The magnitude is kept unsigned so that -2147483648 fits; past the limit the digits are
    // still taken but no longer added, so nothing grows with the length of the number.
    const std::uint32_t limite = negatif ? 2147483648U : 2147483647U;
    std::uint32_t n = 0;
    bool chiffres = false;
    bool horsLimite = false;
    while (estChiffre(c)) {
        const auto d = static_cast<std::uint32_t>(c - '0');
        if (n > (limite - d) / 10) {
            horsLimite = true;
        } else {
            n = n * 10 + d;
        }
        chiffres = true;
        c = lireCaractere(e.flux);
    }
    if (c != EOF) {
        std::ungetc(c, e.flux);
    } else if (std::ferror(e.flux) != 0) {
        // The failed read is the last call made, so errno still holds its cause.
        e.cause = errno;
        e.finie = true;
        return false;
    }
    e.finie = horsLimite;
    if (!chiffres || horsLimite) {
        return false;
    }
    // Unsigned negation and the conversion back are both modular, which gives -2147483648 too.
    x = static_cast<std::int32_t>(negatif ? 0U - n : n);
    return true;
}
