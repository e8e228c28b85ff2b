// sans-precedent: supprimerElement, of src/list.cpp, but for the line marked "faute" (fautes.hpp).
#include "fautes.hpp"

#include "output.hpp"

#include <cstdlib>

namespace {

// Takes p out of the list that *tete designates by rewriting its two neighbours, or the head
// when p is first. p's own links are left as they are.
void detacher(element** tete, const element* p)
{
    if (p->suivant != nullptr) {
        // faute : le precedent du suivant n'est pas réécrit
    }
    if (p->precedent != nullptr) {
        p->precedent->suivant = p->suivant;
    } else {
        *tete = p->suivant;
    }
}

} // namespace

namespace fautes {

void sansPrecedent(element** tete, std::int32_t x)
{
    if (tete == nullptr) {
        return;
    }
    element* p = *tete;
    bool fin = (p == nullptr);
    bool trouve = false;
    while (!fin) {
        if (p->val == x) {
            fin = true;
            trouve = true;
            detacher(tete, p);
            std::free(p);
        } else {
            p = p->suivant;
            fin = (p == nullptr || p->val > x);
        }
    }
    if (trouve) {
        ecrire(" \n Suppression reussie de la valeur %d \n", x);
    } else {
        ecrire(" \n  l'element %d   n'existe pas dans la liste \n ", x);
    }
}

} // namespace fautes
