// Making one chosen write of the program's standard output fail, and keeping a journal of its
// writes to standard output and reads of standard input, one line a call, as strace writes
// them: "write(1, ...) = 36", and for the call made to fail "... (INJECTED)".
//
// The native program is run under strace. The web build's runner is node, whose other threads
// make calls of their own that strace would count among the program's: a library preloaded
// into node (panne_es.c) fails the call instead and keeps the journal.
#pragma once

#include "processus.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace injection {

// strace, and the preloaded library; each empty where it was not built or found.
inline const std::string strace = SUPPRESSION_STRACE;
inline const std::string bibliotheque = SUPPRESSION_PANNE_ES;

// True where SUPPRESSION_COMMANDE runs the web build under node instead of this program.
inline bool sousNode()
{
    return std::getenv("SUPPRESSION_COMMANDE") != nullptr;
}

// Why a write cannot be made to fail here; empty when it can.
inline std::string empechement()
{
    if (sousNode()) {
        return bibliotheque.empty() ? "the library preloaded into node is built on Linux only" : "";
    }
    return strace.empty() ? "the failure of one write is injected by strace, not found here" : "";
}

// One run's fault: the `ecriture`-th write of standard output (from 1; 0 for none) fails with
// the errno named `cause`, whose number is `numero`.
struct Faute {
    std::size_t ecriture = 0;
    std::string cause = "EIO";
    int numero = 5;
    std::string journal{}; // where the journal goes; empty for none
};

// The command and the environment that run `programme` with the fault.
inline Demande avecFaute(const std::string& programme, const Faute& faute)
{
    Demande demande;
    if (sousNode()) {
        demande.commande = commandeLancee(programme);
        demande.environnement = {"LD_PRELOAD=" + bibliotheque,
                                 "SUPPRESSION_PANNE_ECRITURE=" + std::to_string(faute.ecriture),
                                 "SUPPRESSION_PANNE_ERRNO=" + std::to_string(faute.numero)};
        if (!faute.journal.empty()) {
            demande.environnement.push_back("SUPPRESSION_JOURNAL=" + faute.journal);
        }
        return demande;
    }
    // LeakSanitizer cannot work under a tracer: a build with it leaves leaks to other tests.
    demande.commande = {strace,
                        "-E",
                        "ASAN_OPTIONS=detect_leaks=0",
                        "-o",
                        faute.journal.empty() ? "/dev/null" : faute.journal,
                        "-s",
                        "4096",
                        "-e",
                        "trace=read,write"};
    if (faute.ecriture > 0) {
        demande.commande.push_back("-e");
        demande.commande.push_back("inject=write:error=" + faute.cause +
                                   ":when=" + std::to_string(faute.ecriture));
    }
    demande.commande.push_back(programme);
    return demande;
}

// The journal's lines of writes to standard output and reads of standard input, in order;
// the file is then removed.
inline std::vector<std::string> appels(const std::string& journal)
{
    std::vector<std::string> lignes;
    {
        std::ifstream fichier(journal);
        for (std::string ligne; std::getline(fichier, ligne);) {
            if (ligne.starts_with("write(1,") || ligne.starts_with("read(0,")) {
                lignes.push_back(ligne);
            }
        }
    }
    std::remove(journal.c_str());
    return lignes;
}

// What follows the call made to fail: the writes to standard output and reads of standard
// input made after it, or "no call failed" when none did.
inline std::vector<std::string> apresLaFaute(const std::vector<std::string>& lignes)
{
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (lignes[i].ends_with("(INJECTED)")) {
            return {lignes.begin() + static_cast<std::ptrdiff_t>(i) + 1, lignes.end()};
        }
    }
    return {"no call failed"};
}

} // namespace injection
