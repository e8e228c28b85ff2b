// Runs a program as a user would from a shell: bytes on its standard input, its standard
// output and error collected whole, its exit status, and whether it ended on its own or sat
// waiting for input that was not coming. Also runs a program on a terminal of its own.
//
// The platform's own calls are in processus_posix.cpp and processus_windows.cpp; a request
// that a platform cannot carry out is refused by empechement() with the reason, so that the
// test can say it is skipped and why.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// Where the program's standard input comes from.
enum class Entree {
    Tube, // a pipe carrying Demande::entree
    // A non-blocking pipe that holds the whole of Demande::entree before the program starts
    // and whose writer stays until it ends: once the program has read it all, a read fails
    // with EAGAIN instead of waiting.
    TubeNonBloquant,
    Fichier, // the file Demande::fichier, opened here for reading
    Fermee,  // no descriptor at all
};

// Where the program's standard output goes; standard error always goes to a pipe.
enum class Sortie {
    Tube,       // a pipe whose bytes are collected
    Fichier,    // the file Demande::fichier, opened here for writing (a device, say)
    Fermee,     // no descriptor at all
    Abandonnee, // a pipe whose reader has left before the program starts
    // A non-blocking pipe that is read only once the program has ended: when it is full, a
    // write fails with EAGAIN instead of waiting.
    TubeNonBloquant,
};

struct Demande {
    std::vector<std::string> commande{};
    std::vector<std::string> environnement{}; // "NOM=valeur" entries added to the current one
    std::string entree{};                     // written to standard input
    bool garderOuverte = false;               // keep standard input open once entree is written
    std::string apresAttente{};               // written once the program waits, before closing
    // With garderOuverte: the signal sent to the program once it waits, instead of apresAttente
    // ("SIGHUP" or "SIGUSR1"; POSIX only).
    std::string signalEnAttente{};
    bool sansFin = false; // write entree again and again until it is refused
    Entree source = Entree::Tube;
    Sortie destination = Sortie::Tube;
    std::string fichier{}; // for Entree::Fichier or Sortie::Fichier
    // With Entree::Fichier or Sortie::Fichier: the file is opened for reading and writing, as
    // a shell's <>file or Python's subprocess.DEVNULL opens it.
    bool lectureEcriture = false;
    bool voirNonLu = false;      // with Entree::Fichier: tell what the program left unread
    bool ignorerSigpipe = false; // the program starts with SIGPIPE ignored, as after trap '' PIPE
    // With Sortie::Fichier: the largest file, in bytes, that the program may write (as after
    // ulimit -f), past which a write fails with EFBIG; 0 for no limit. SIGXFSZ is then
    // ignored, as node ignores it of its own accord.
    long limiteFichier = 0;
    std::chrono::seconds limite{120}; // a program still running then is killed: statut -1
};

struct Resultat {
    std::string sortie;
    std::string erreurs;
    int statut = -1;        // exit status; -1 when a signal ended the program
    std::string signal;     // the name of the signal that ended it ("SIGPIPE"), where one did
    bool attendait = false; // it blocked reading an empty, still open standard input
    std::string nonLu;      // with voirNonLu: what is left of the file after the program
};

// A path for a file of the test's own, in `dossier`, that no other test process uses at the
// same time: the same cases run at once for each build, and behind the memory checker.
std::string cheminPropre(const std::string& dossier, const std::string& nom);

// What a text stream of this platform writes for a line break: "\n", or "\r\n" on Windows.
std::string finDeLigne();

// `texte` with each line break as this platform's text streams write it. Input is given the
// same line ends, as a user of the platform types them.
std::string commeSurLaPlateforme(const std::string& texte);

// Why this platform cannot carry out `demande`; empty when it can.
std::string empechement(const Demande& demande);

// Starts the program, writes entree, then closes standard input at once, or, with
// garderOuverte, only after the program has either ended or blocked on a read of its empty
// input, in which case apresAttente is written first. Returns when the program has ended.
Resultat executer(const Demande& demande);

// The command that runs `programme`, behind the launcher named in SUPPRESSION_LANCEUR
// (blank-separated words, a memory checker say) when that variable is set. Where
// SUPPRESSION_COMMANDE is set, its words run another build of the program instead (the web
// build under node, say).
std::vector<std::string> commandeLancee(const std::string& programme);

// A program running on a pseudo-terminal, as in a console window.
struct Terminal {
    int maitre = -1;  // our side of the terminal; -1 once it is closed
    int erreurs = -1; // the pipe from its standard error, when it has one of its own
    long pid = -1;
};

// How a program is started on a terminal.
struct SurTerminal {
    std::vector<std::string> commande{};
    std::vector<std::string> environnement{}; // "NOM=valeur" entries added to the current one
    bool echo = true;                         // the terminal shows what is typed, as a console does
    bool erreursAPart = false;  // standard error goes to a pipe of its own, not to the terminal
    bool ignorerSighup = false; // the program starts with SIGHUP ignored, as under nohup
};

// Why this platform has no pseudo-terminal to offer; empty when it has one.
std::string empechementTerminal();

// Starts the command on a new pseudo-terminal.
Terminal lancerSurTerminal(const SurTerminal& demande);

// Appends to `ecran` what the terminal shows within `attente`. Returns false once the program
// has closed the terminal.
bool lireTerminal(Terminal& terminal, std::string& ecran, std::chrono::milliseconds attente);

// Types `touches` on the terminal's keyboard; false when they could not all be sent.
bool taper(const Terminal& terminal, const std::string& touches);

// True when the program sleeps in a read of its terminal, waiting for an answer.
bool attendUneReponse(const Terminal& terminal);

// Closes our side of the terminal while the program runs, as when a console window is closed
// or a remote session drops: the terminal hangs up.
void raccrocher(Terminal& terminal);

// The program's exit status, waiting at most `patience`; a program still running then is
// killed and reported as -1, as is one that a signal ended (`signal` then gets its name, where
// it is given). Closes the terminal.
int finDuProgramme(Terminal& terminal,
                   std::chrono::seconds patience,
                   std::string* signal = nullptr);

// All that the program wrote on its own standard error, once it has ended.
std::string erreursDuProgramme(Terminal& terminal);
