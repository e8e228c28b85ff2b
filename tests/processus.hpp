// Runs a program as a user would from a shell: bytes on its standard input, its standard
// output and error collected whole, its exit status, and whether it ended on its own or sat
// waiting for input that was not coming.
#pragma once

#include <string>
#include <vector>

struct Demande {
    std::vector<std::string> commande;
    std::vector<std::string> environnement; // "NOM=valeur" entries added to the current one
    std::string entree;                     // written to standard input
    bool garderOuverte = false;             // keep standard input open once entree is written
    std::string apresAttente;               // written once the program waits, before closing
};

struct Resultat {
    std::string sortie;
    std::string erreurs;
    int statut = -1;        // exit status; -1 when a signal ended the program
    bool attendait = false; // it blocked reading an empty, still open standard input
};

// Starts the program, writes entree, then closes standard input at once, or, with
// garderOuverte, only after the program has either ended or blocked on a read of its empty
// input, in which case apresAttente is written first. Returns when the program has ended.
Resultat executer(const Demande& demande);

// The command that runs `programme`, behind the launcher named in SUPPRESSION_LANCEUR
// (blank-separated words, a memory checker say) when that variable is set.
std::vector<std::string> commandeLancee(const std::string& programme);
