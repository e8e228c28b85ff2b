// Reads arbitrary bytes with lireEntier until a read fails, then once more as the dialogue's
// last read does, and compares the values read, and where the stream stands after each,
// with a plain model of the "%d" rule that refuses numbers outside the signed 32-bit range.
#include "input.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

// What one read takes from texte at position i.
struct Lecture {
    enum { Valeur, Echec, HorsLimite } issue = Echec;
    std::int32_t valeur = 0;
    std::size_t fin = 0; // where the next unread byte stands
};

// The rule, written over the whole text at once: blanks, an optional sign, the digits; the
// digits, leading zeros aside, must spell a number no larger than 2147483647, or 2147483648
// after a minus sign. A sign is taken even when no digit follows it.
Lecture lire(const std::string& texte, std::size_t i)
{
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
        return {Lecture::Echec, 0, i};
    }
    while (debut + 1 < i && texte[debut] == '0') {
        ++debut;
    }
    const std::string chiffres = texte.substr(debut, i - debut);
    const std::string limite = negatif ? "2147483648" : "2147483647";
    if (chiffres.size() > limite.size() ||
        (chiffres.size() == limite.size() && chiffres > limite)) {
        return {Lecture::HorsLimite, 0, i};
    }
    const long long n = std::stoll(chiffres);
    return {Lecture::Valeur, static_cast<std::int32_t>(negatif ? -n : n), i};
}

struct Attendu {
    std::vector<std::int32_t> valeurs;    // the reads before the first failure
    std::size_t reste = 0;                // where the first unread byte stands after it
    std::optional<std::int32_t> suivante; // what one more read yields
    std::size_t resteFinal = 0;           // and where the stream stands after that
};

// A failure ends the input for good only after a number out of range; otherwise one more
// read goes on from where the failure left the stream.
Attendu modele(const std::string& texte)
{
    Attendu attendu;
    Lecture l = lire(texte, 0);
    for (; l.issue == Lecture::Valeur; l = lire(texte, l.fin)) {
        attendu.valeurs.push_back(l.valeur);
    }
    attendu.reste = l.fin;
    attendu.resteFinal = l.fin;
    if (l.issue == Lecture::Echec) {
        const Lecture encore = lire(texte, l.fin);
        if (encore.issue == Lecture::Valeur) {
            attendu.suivante = encore.valeur;
        }
        attendu.resteFinal = encore.fin;
    }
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
    const Attendu attendu = modele(texte);
    exiger(valeurs == attendu.valeurs, "the values read differ from the rule's");
    exiger(std::ftell(flux) == static_cast<long>(attendu.reste),
           "the stream does not stand where the rule stops");

    std::int32_t x = 0;
    const bool lu = lireEntier(e, x);
    exiger(lu == attendu.suivante.has_value() && (!lu || x == *attendu.suivante),
           "the read after the failure differs from the rule's");
    exiger(std::ftell(flux) == static_cast<long>(attendu.resteFinal),
           "the read after the failure does not stop where the rule does");
    std::fclose(flux);
    return 0;
}
