// The classic mistakes of a removal (fautes/), each run on a case where it shows, in a process
// of its own, through Votre liste's entry built natively (labo_natif): its bytes where they
// are defined, and, in the build with AddressSanitizer and UndefinedBehaviorSanitizer, which
// stops at the first error, the report that the mistake must draw, of its kind and at its
// place. docs/fautes.md has the same table in words.
#include "list.hpp"
#include "messages.hpp"
#include "processus.hpp"
#include "tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tables::PrintTo;

const std::string liste378 = "\nL'etat de la liste est :  3  7  8 ";
const std::string liste38 = "\nL'etat de la liste est :  3  8 ";

// An element's size in the report of a leak: one block, as the program allocates it.
const std::string unBloc = std::to_string(sizeof(element)) + " byte(s) leaked in 1 allocation(s)";

// Whether `texte` holds each of `parties`, in their order.
bool tientDansLOrdre(const std::string& texte, const std::vector<std::string>& parties)
{
    std::string::size_type depuis = 0;
    for (const std::string& partie : parties) {
        depuis = texte.find(partie, depuis);
        if (depuis == std::string::npos) {
            return false;
        }
        depuis += partie.size();
    }
    return true;
}

struct Cas {
    const char* nom;
    int faute;          // its rank in fautes::toutes, from 1
    const char* script; // labo_natif's calls, after the choice of the mistake
    // What the list unit prints where the case is defined in C++ to its end; empty where it is
    // not, and the process may print anything or stop anywhere.
    std::string sortie;
    // What the sanitizers report on standard error, as parts found there in this order: its
    // kind, the access, the function where it happens. Empty where they report nothing and
    // the process ends with 0.
    std::vector<std::string> rapport;
};

// The case run in a process of its own, with the sanitizers' options where they are built in.
Resultat lancer(const Cas& c)
{
    return executer({
        .commande = {SUPPRESSION_LABO},
        .environnement = {"ASAN_OPTIONS=detect_leaks=1:halt_on_error=1",
                          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"},
        .entree = "f " + std::to_string(c.faute) + "\n" + c.script,
    });
}

constexpr bool sanitizers = SUPPRESSION_SANITIZERS;

class Faute : public testing::TestWithParam<Cas> {};

TEST_P(Faute, PrintsTheBytesOfTheSameFunctionWhereDefined)
{
    const Cas& c = GetParam();
    if (c.sortie.empty()) {
        GTEST_SKIP()
            << "undefined in C++: the build with the sanitizers (SUPPRESSION_SANITIZE) runs it";
    }
    const Resultat r = lancer(c);
    EXPECT_EQ(r.sortie, commeSurLaPlateforme(c.sortie));
    if (!sanitizers) {
        EXPECT_EQ(r.statut, 0);
        EXPECT_EQ(r.erreurs, "");
    }
}

TEST_P(Faute, DrawsItsSanitizerReportAtItsPlace)
{
    const Cas& c = GetParam();
    if (!sanitizers) {
        GTEST_SKIP() << "built without the sanitizers: configure with -DSUPPRESSION_SANITIZE=ON";
    }
    const Resultat r = lancer(c);
    // A case that the sanitizers find nothing in ends as the program does.
    EXPECT_EQ(r.statut == 0, c.rapport.empty()) << r.statut;
    EXPECT_TRUE(c.rapport.empty() ? r.erreurs.empty() : tientDansLOrdre(r.erreurs, c.rapport))
        << r.erreurs;
}

INSTANTIATE_TEST_SUITE_P(
    Cas,
    Faute,
    testing::Values(
        Cas{"SansPrecedentRetirer7", 1, "c 3 7 8\nr 7\n", liste378 + reussie("7") + liste38, {}},
        // 8's precedent still designates 7's block, given back: detacher writes there.
        Cas{"SansPrecedentRetirer7Puis8",
            1,
            "c 3 7 8\nr 7\nr 8\n",
            "",
            {"AddressSanitizer: heap-use-after-free",
             "WRITE of size",
             "#0 ",
             " in detacher ",
             "fautes/sans-precedent.cpp:"}},
        // 3's suivant still designates 7's block: afficher reads it.
        Cas{"SansSuivantRetirer7",
            2,
            "c 3 7 8\nr 7\n",
            "",
            {"AddressSanitizer: heap-use-after-free",
             "READ of size",
             "#0 ",
             " in afficher",
             "src/list.cpp:",
             "freed by",
             "sansSuivant"}},
        // tete still designates 3's block: afficher reads it.
        Cas{"SansTeteRetirer3",
            3,
            "c 3 7 8\nr 3\n",
            "",
            {"AddressSanitizer: heap-use-after-free",
             "READ of size",
             "#0 ",
             " in afficher",
             "src/list.cpp:",
             "freed by",
             "sansTete"}},
        // detacher reads p's links from the block just given back.
        Cas{"FreeAvantRetirer7",
            4,
            "c 3 7 8\nr 7\n",
            "",
            {"AddressSanitizer: heap-use-after-free",
             "READ of size",
             "#0 ",
             " in detacher ",
             "fautes/free-avant.cpp:"}},
        // The list prints as the program's; 7's block is never given back, which LeakSanitizer
        // reports at exit.
        Cas{"SansFreeRetirer7",
            5,
            "c 3 7 8\nr 7\n",
            liste378 + reussie("7") + liste38,
            {"LeakSanitizer: detected memory leaks", "in labo_construire", unBloc}},
        // 8 is the last element: its suivant is null, through which detacher writes.
        Cas{"SansTestNullRetirer8",
            6,
            "c 3 7 8\nr 8\n",
            "",
            {"fautes/sans-test-null.cpp:",
             ": runtime error: member access within null pointer of type",
             "element"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Choosing the program's code again, after a mistake, removes as the program does.
TEST(Faute, ZeroChoosesTheProgramsCodeAgain)
{
    const Resultat r = executer({
        .commande = {SUPPRESSION_LABO},
        .entree = "f 5\nf 0\nc 3 7 8\nr 7\n",
    });
    EXPECT_EQ(r.sortie, commeSurLaPlateforme(liste378 + reussie("7") + liste38));
    EXPECT_EQ(r.statut, 0);
}

} // namespace
