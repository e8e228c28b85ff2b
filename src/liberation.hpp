// The program's own clean-up of a list: the release of what is left of it when its owner is
// done with it. It is not part of the list unit, whose operations release only the element
// that they unlink.
#pragma once

#include "list.hpp"

#include <cstdlib>

// Releases every element that `suivant` reaches from the head that *tete designates, each
// once, and leaves *tete null: the empty list. The list must be well formed along `suivant`
// (each element reached once, ending at null); `precedent` is not read. Cannot fail.
inline void libererListe(element** tete)
{
    while (*tete != nullptr) {
        element* suivant = (*tete)->suivant;
        std::free(*tete);
        *tete = suivant;
    }
}
