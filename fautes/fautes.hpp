// The classic mistakes of a removal from a doubly linked list, each a real function with the
// signature and the contract of supprimerElement (list.hpp) but for the one thing it gets
// wrong. They are there to be run and watched, in the page's "Votre liste" and in the tests
// under the sanitizers; nothing else calls them.
//
// Each source is supprimerElement's own (src/list.cpp), changed where a comment beginning
// "// faute" says: on the line that it leaves wrong, or in place of the line that it leaves out.
// What each does to a list, and what the sanitizers report of it, is in docs/fautes.md.
#pragma once

#include "list.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace fautes {

// The next element's precedent is not rewritten: it still designates the block given back.
void sansPrecedent(element** tete, std::int32_t x);
// The previous element's suivant is not rewritten: the list still runs through the block.
void sansSuivant(element** tete, std::int32_t x);
// tete is not moved when the first element goes: it designates the block given back.
void sansTete(element** tete, std::int32_t x);
// The block is given back before it is unlinked, whose links are then read from it.
void freeAvant(element** tete, std::int32_t x);
// The block is unlinked but never given back: the memory leaks.
void sansFree(element** tete, std::int32_t x);
// The next element's precedent is written without testing that there is one: removing the
// last element writes through a null pointer.
void sansTestNull(element** tete, std::int32_t x);

using Retrait = void (*)(element**, std::int32_t);

struct Faute {
    std::string_view nom; // as the page's links name it: #faute=sans-precedent
    Retrait retirer;
};

// Every mistake, in the order that the page offers them.
inline constexpr std::array<Faute, 6> toutes = {{
    {"sans-precedent", sansPrecedent},
    {"sans-suivant", sansSuivant},
    {"sans-tete", sansTete},
    {"free-avant", freeAvant},
    {"sans-free", sansFree},
    {"sans-test-null", sansTestNull},
}};

} // namespace fautes
