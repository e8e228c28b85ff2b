// Reads arbitrary bytes with lireEntier until a read fails and compares the values read, and
// where the stream stands after the failure, with a plain model of the "%d" rule that
// refuses numbers outside the signed 32-bit range.
#include "input.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

void exiger(bool condition, const char* quoi)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", quoi);
        std::abort();
    }
}

bool estBlanc(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool estChiffre(char c)
{
    return c >= '0' && c <= '9';
}

struct Attendu {
    std::vector<std::int32_t> valeurs;
    std::size_t reste = 0; // where the first unread byte stands once a read has failed
};

// The rule, written over the whole text at once: blanks, an optional sign, the digits; the
// digits, leading zeros aside, must spell a number no larger than 2147483647, or 2147483648
// after a minus sign.
Attendu modele(const std::string& texte)
{
    Attendu attendu;
    std::size_t i = 0;
    for (;;) {
        while (i < texte.size() && estBlanc(texte[i])) {
            ++i;
        }
        const bool negatif = i < texte.size() && texte[i] == '-';
        if (i < texte.size() && (texte[i] == '-' || texte[i] == '+')) {
            ++i;
        }
        std::size_t debut = i;
        while (i < texte.size() && estChiffre(texte[i])) {
            ++i;
        }
        if (debut == i) {
            break;
        }
        while (debut + 1 < i && texte[debut] == '0') {
            ++debut;
        }
        const std::string chiffres = texte.substr(debut, i - debut);
        const std::string limite = negatif ? "2147483648" : "2147483647";
        if (chiffres.size() > limite.size() ||
            (chiffres.size() == limite.size() && chiffres > limite)) {
            break;
        }
        const long long n = std::stoll(chiffres);
        attendu.valeurs.push_back(static_cast<std::int32_t>(negatif ? -n : n));
    }
    attendu.reste = i;
    return attendu;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille)
{
    if (taille == 0) {
        return 0; // fmemopen refuses an empty buffer
    }
    const std::span<const std::uint8_t> donnees(octets, taille);
    const std::string texte(donnees.begin(), donnees.end());
    std::string tampon = texte; // the stream reads from its own copy
    std::FILE* flux = fmemopen(tampon.data(), tampon.size(), "r");
    exiger(flux != nullptr, "fmemopen failed");

    entree e{flux, false};
    std::vector<std::int32_t> valeurs;
    for (std::int32_t x = 0; lireEntier(e, x);) {
        valeurs.push_back(x);
    }
    std::int32_t x = 0;
    exiger(!lireEntier(e, x), "a read succeeded after a failure");

    const Attendu attendu = modele(texte);
    exiger(valeurs == attendu.valeurs, "the values read differ from the rule's");
    exiger(std::ftell(flux) == static_cast<long>(attendu.reste),
           "the stream does not stand where the rule stops");
    std::fclose(flux);
    return 0;
}
