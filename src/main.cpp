// The deletion test: builds the list 3, 7, 8, then removes each value that the user types
// until the list is empty or no number can be read, showing the list after every attempt.
#include "input.hpp"
#include "liberation.hpp"
#include "list.hpp"
#include "output.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Says on standard error which standard stream failed and why, in one line.
void signaler(const char* flux, int cause)
{
    std::fprintf(stderr, "suppression: %s: %s\n", flux, std::strerror(cause));
}

// True while standard output takes what is printed. Once its error indicator is set, says so
// and returns false. It is called right after whatever may have failed, so errno still tells
// why: what ran since the failed write either succeeded, leaving errno alone, or was another
// write to the same stream, failing alike.
bool sortieIntacte()
{
    if (std::ferror(stdout) == 0) {
        return true;
    }
    signaler("sortie standard", errno);
    return false;
}

// Called as soon as reading stops: true unless the stream could not be read, which is then
// said with the cause that the failed read left.
bool entreeIntacte(const entree& clavier)
{
    if (clavier.cause == 0) {
        return true;
    }
    signaler("entree standard", clavier.cause);
    return false;
}

// One read of the dialogue into x: true when x then holds a value to use. Standard output
// is checked on both sides of the read, and sortieOk becomes false once it has failed, after
// which nothing more is read or printed.
//  - On a terminal, what standard output still holds, the prompt, is written out before the
//    read, as a console's C library does before it waits for a line: a failure to show it is
//    then seen, with its own cause, and nothing is read.
//  - Wherever the C library writes out standard output during the read itself, as C allows
//    it to do for a line-buffered stream, a failure of that write is seen right after it, and
//    the answer is not used. The output's line comes first, since that write came before the
//    read. No build made here reaches this: glibc writes out only a line-buffered standard
//    output, which is a terminal's and has just been written out, and the web build's
//    platform layer writes nothing during a read. It stays for the C libraries that do.
bool lireReponse(entree& clavier, std::int32_t& x, bool console, bool& sortieOk)
{
    if (console && std::fflush(stdout) != 0) {
        sortieOk = sortieIntacte();
        return false;
    }
    const bool lu = lireEntier(clavier, x);
    sortieOk = sortieIntacte();
    return lu && sortieOk;
}

// The exit status, once the list is released. The last buffer of standard output is flushed
// here, once, so that a failure in it is seen too; the exit would write the same bytes in the
// same order anyway. Once standard output has failed, what it still buffers was printed after
// the failure and is not to follow it: the program then ends without the exit's flush, so
// that the output stops where it failed and the line on standard error is the last word.
int terminer(bool sortieOk, bool entreeOk)
{
    if (sortieOk && std::fflush(stdout) != 0) {
        sortieOk = sortieIntacte();
    }
    if (!sortieOk) {
        std::_Exit(EXIT_FAILURE);
    }
    return entreeOk ? EXIT_SUCCESS : EXIT_FAILURE;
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
        ecrire(" Memoire insuffisante\n ");
        return terminer(sortieIntacte(), true);
    }
    *tete = {3, nullptr, p1};
    *p1 = {7, tete, p2};
    *p2 = {8, p1, nullptr};

    // Asked before anything is printed: isatty may set errno, which must still tell why a
    // write failed when the failure is reported.
    const bool console = estUnTerminal(stdout);
    ecrire("Vouz allez faire une teste sur la suppression dans une liste doublement chaine \n");
    afficher(&tete);
    ecrire("\n\n\nQuel element vous voulez supprimer : ");

    // Once standard output fails, nothing more is read: answers could no longer be shown.
    entree clavier{stdin, false};
    std::int32_t x = 0;
    bool sortieOk = sortieIntacte();
    while (sortieOk && tete != nullptr && lireReponse(clavier, x, console, sortieOk)) {
        supprimerElement(&tete, x);
        afficher(&tete);
        if (tete != nullptr) {
            ecrire("\n\nQuel element vous voulez supprimer : ");
        }
        sortieOk = sortieIntacte();
    }
    bool entreeOk = entreeIntacte(clavier);
    if (sortieOk) {
        ecrire("\n\nLa liste est vide maintenant, bye-bye");
        sortieOk = sortieIntacte();
    }

    // One last read keeps the console open until the user answers; the value is not used.
    // It is not made on a stream that has failed.
    if (sortieOk && entreeOk) {
        std::int32_t u = 0;
        lireReponse(clavier, u, console, sortieOk);
        entreeOk = entreeIntacte(clavier);
    }

    libererListe(&tete);
    return terminer(sortieOk, entreeOk);
}
