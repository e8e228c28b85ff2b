// The page's own list entry, "Votre liste": the functions that the page calls in an instance
// of the module that runs no main, and that the tests call natively (tests/labo_natif.cpp).
// One list at a time, built here and then changed only by the list unit, supprimerElement and
// afficher, or in place of supprimerElement one of the classic mistakes (fautes.hpp). Each
// function prints what the list unit prints, and only that, on standard output, and what it
// printed has reached the stream's reader when it returns.
#pragma once

#include <cstdint>

extern "C" {

// Chooses the code that labo_retirer calls: for n from 1 to 6, the n-th mistake of
// fautes::toutes, and returns n; for any other n, the program's supprimerElement, and returns
// 0. A mistake may leave the list broken, and labo_construire and labo_vider release a list
// along its suivant links: the page therefore runs a mistake in an instance of its own, builds
// its list once and then only removes, and throws the instance away rather than release it.
// Cannot fail.
int labo_code(int n);

// Sets the i-th value of the next build. An i outside 0 to 11 is ignored. Cannot fail.
void labo_valeur(int i, std::int32_t v);

// Releases the list there was, then builds the list of the n first values set, in that order:
// one block per value, linked both ways, tete on the first; and shows it with afficher.
// Returns 1. An n outside 1 to 12 leaves the list empty, prints nothing and returns 0. When
// a block cannot be obtained, the blocks obtained go back, the list is left empty, the
// program's message " Memoire insuffisante\n " is printed and 0 returned.
int labo_construire(int n);

// Removes x from the list with supprimerElement, or the mistake that labo_code chose, then
// shows the list with afficher, and returns 1. On an empty list, which is not given to the
// code that removes, prints nothing and returns 0.
int labo_retirer(std::int32_t x);

// Releases the list and leaves it empty. Cannot fail.
void labo_vider();

} // extern "C"
