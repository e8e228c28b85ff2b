// Doubly linked list of integers, designated by a pointer to its first element.
//
// A well-formed list, as every operation here expects and leaves it:
//  - following `suivant` from the head reaches every element once and ends at null;
//  - a->suivant == b exactly when b->precedent == a;
//  - the head's `precedent` and the last element's `suivant` are null;
//  - values never decrease along `suivant`. Nothing checks or restores this order: whoever
//    builds a list establishes it, and the search of supprimerElement relies on it.
// The empty list is the null head pointer. Every element is a heap block of its own, obtained
// with std::malloc by whoever builds the list and released by the operation that unlinks it.
// No operation here releases a whole list: that is its owner's clean-up (liberation.hpp).
#pragma once

#include <cstdint>

struct element {
    std::int32_t val;
    element* precedent;
    element* suivant;
};

// The record's other name. It and new_Varek are part of the list unit's interface, as callers
// know it, even though the program itself builds its list directly and calls neither.
using Varek = element;

// Returns the empty list, that is a null head pointer. Allocates nothing; cannot fail.
element* new_Varek();

// Prints the caption and then every value of the list that *tete designates, each as "%2d ",
// with no line break at the end. Reads only the `suivant` links and changes nothing.
// A null head reference prints nothing.
void afficher(element* const* tete);

// Removes the first element holding x, releases its block and prints the success message;
// when x is not found prints the absence message and leaves the list as it was. The head is
// compared for equality only; from the second element on, the search gives up at the first
// value greater than x. *tete moves when the first element goes. An empty list reports x
// absent; a null head reference does nothing and prints nothing. Cannot fail.
void supprimerElement(element** tete, std::int32_t x);
