// The deletion test: builds the list 3, 7, 8, then removes each value that the user types
// until the list is empty or no number can be read, showing the list after every attempt.
#include "input.hpp"
#include "list.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Releases every element still in the list that starts at tete.
void libererListe(element* tete)
{
    while (tete != nullptr) {
        element* suivant = tete->suivant;
        std::free(tete);
        tete = suivant;
    }
}

} // namespace

int main()
{
    // All three requests are made before any is tested.
    auto* tete = static_cast<element*>(std::malloc(sizeof(element)));
    auto* p1 = static_cast<element*>(std::malloc(sizeof(element)));
    auto* p2 = static_cast<element*>(std::malloc(sizeof(element)));
    if (tete == nullptr || p1 == nullptr || p2 == nullptr) {
        // std::free ignores null, so exactly the blocks that were obtained go back.
        std::free(tete);
        std::free(p1);
        std::free(p2);
        std::printf(" Memoire insuffisante\n ");
        return 0;
    }
    *tete = {3, nullptr, p1};
    *p1 = {7, tete, p2};
    *p2 = {8, p1, nullptr};

    std::printf(
        "Vouz allez faire une teste sur la suppression dans une liste doublement chaine \n");
    afficher(&tete);
    std::printf("\n\n\nQuel element vous voulez supprimer : ");

    entree clavier{stdin, false};
    std::int32_t x = 0;
    while (tete != nullptr && lireEntier(clavier, x)) {
        supprimerElement(&tete, x);
        afficher(&tete);
        if (tete != nullptr) {
            std::printf("\n\nQuel element vous voulez supprimer : ");
        }
    }
    std::printf("\n\nLa liste est vide maintenant, bye-bye");

    // One last read keeps the console open until the user answers; its outcome is not used.
    std::int32_t u = 0;
    lireEntier(clavier, u);

    libererListe(tete);
    return 0;
}
