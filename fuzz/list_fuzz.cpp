// Builds a list from arbitrary bytes (ascending or not, duplicates allowed), removes values
// from it, and after every call checks the list against a plain model of the search rule:
// well formed in both directions, and short of exactly the element the rule names, if any.
//
// Bytes: the first gives the length (0 to 16) and whether to sort; then one byte a value;
// every byte after that is a value to remove, 0x00 standing for a call on a null head
// reference.
#include "list.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

namespace {

void exiger(bool condition, const char* quoi)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", quoi);
        std::abort();
    }
}

// Mostly small values, so that duplicates and near misses are common, and the extremes.
std::int32_t valeur(std::uint8_t octet)
{
    switch (octet) {
    case 0x7f:
        return std::numeric_limits<std::int32_t>::max();
    case 0x80:
        return std::numeric_limits<std::int32_t>::min();
    default:
        return static_cast<std::int8_t>(octet) % 10;
    }
}

// Position of the element that a removal of x must take, or -1: the head is compared for
// equality only, and from the second element on the search ends at the first greater value.
std::ptrdiff_t cible(const std::vector<element*>& elements, std::int32_t x)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0 && elements[i]->val > x) {
            return -1;
        }
        if (elements[i]->val == x) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// The list that tete designates holds exactly `attendus`, in order, linked both ways.
void verifier(const element* tete, const std::vector<element*>& attendus)
{
    const element* precedent = nullptr;
    const element* p = tete;
    for (const element* attendu : attendus) {
        exiger(p == attendu, "suivant does not lead to the expected element");
        exiger(p->precedent == precedent, "precedent does not name the element before");
        precedent = p;
        p = p->suivant;
    }
    exiger(p == nullptr, "the last element's suivant is not null");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // The messages are checked by the tests; here they would only slow the search down.
    exiger(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot silence stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille)
{
    const std::span<const std::uint8_t> donnees(octets, taille);
    if (donnees.empty()) {
        return 0;
    }
    const std::size_t longueur = std::min<std::size_t>(donnees[0] % 17, donnees.size() - 1);
    std::vector<std::int32_t> valeurs;
    for (const std::uint8_t octet : donnees.subspan(1, longueur)) {
        valeurs.push_back(valeur(octet));
    }
    if ((donnees[0] & 0x80) != 0) {
        std::sort(valeurs.begin(), valeurs.end());
    }

    std::vector<element*> elements;
    element* tete = nullptr;
    for (std::int32_t v : valeurs) {
        auto* e = static_cast<element*>(std::malloc(sizeof(element)));
        exiger(e != nullptr, "out of memory");
        *e = {v, elements.empty() ? nullptr : elements.back(), nullptr};
        (elements.empty() ? tete : elements.back()->suivant) = e;
        elements.push_back(e);
    }

    for (const std::uint8_t octet : donnees.subspan(1 + longueur)) {
        if (octet == 0x00) {
            supprimerElement(nullptr, 0);
            afficher(nullptr);
        } else {
            const std::int32_t x = valeur(octet);
            const std::ptrdiff_t k = cible(elements, x);
            supprimerElement(&tete, x);
            if (k >= 0) {
                elements.erase(elements.begin() + k);
            }
            afficher(&tete);
        }
        verifier(tete, elements);
    }

    for (element* e : elements) {
        std::free(e);
    }
    return 0;
}
