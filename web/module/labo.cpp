// The page's own list, "Votre liste" (labo.hpp): any list of 1 to 12 values that a learner
// types, built here and then changed only by the list unit, supprimerElement and afficher,
// the program's own code, through the same platform layer as the program.
//
// The code that removes is the program's supprimerElement unless labo_code chose one of the
// classic mistakes (fautes.hpp), which the page runs in an instance of the module of its own.
//
// One list at a time. Its blocks are obtained with std::malloc, one per value, in the order of
// the values, and each is filled and linked before the next is asked for, so that a block's
// rank of allocation is its place in the list as built.
#include "labo.hpp"

#include "fautes.hpp"
#include "liberation.hpp"
#include "list.hpp"
#include "output.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int VALEURS_MAX = 12;

// The values that the next build takes, set one by one by labo_valeur.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::array<std::int32_t, VALEURS_MAX> valeurs = {};
// The list: kept in memory, as the program keeps its own, since its address goes to the list
// unit.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
element* tete = nullptr;
// The code that labo_retirer calls.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
fautes::Retrait retirer = supprimerElement;

// What was printed reaches the page before the call returns.
int rendre(int resultat)
{
    std::fflush(stdout);
    return resultat;
}

} // namespace

extern "C" {

int labo_code(int n)
{
    if (n < 1 || n > static_cast<int>(fautes::toutes.size())) {
        retirer = supprimerElement;
        return 0;
    }
    retirer = fautes::toutes.at(static_cast<std::size_t>(n - 1)).retirer;
    return n;
}

void labo_valeur(int i, std::int32_t v)
{
    if (i >= 0 && i < VALEURS_MAX) {
        valeurs.at(static_cast<std::size_t>(i)) = v;
    }
}

int labo_construire(int n)
{
    libererListe(&tete);
    if (n < 1 || n > VALEURS_MAX) {
        return rendre(0);
    }
    element* dernier = nullptr;
    for (int i = 0; i < n; i++) {
        auto* bloc = static_cast<element*>(std::malloc(sizeof(element)));
        if (bloc == nullptr) {
            libererListe(&tete);
            ecrire(" Memoire insuffisante\n ");
            return rendre(0);
        }
        *bloc = {valeurs.at(static_cast<std::size_t>(i)), dernier, nullptr};
        if (dernier == nullptr) {
            tete = bloc;
        } else {
            dernier->suivant = bloc;
        }
        dernier = bloc;
    }
    afficher(&tete);
    return rendre(1);
}

int labo_retirer(std::int32_t x)
{
    if (tete == nullptr) {
        return rendre(0);
    }
    retirer(&tete, x);
    afficher(&tete);
    return rendre(1);
}

void labo_vider()
{
    libererListe(&tete);
}

} // extern "C"
