// The program on a real terminal: what is on screen before anything is typed, and after.
#include "injection.hpp"
#include "messages.hpp"
#include "processus.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Long enough for any screen to come; only a faulty program makes a test wait that long.
constexpr std::chrono::seconds patience{20};

// A terminal driver's output turns each line break into a carriage return and a line break.
const std::string debut =
    "Vouz allez faire une teste sur la suppression dans une liste doublement chaine \r\n"
    "\r\nL'etat de la liste est :  3  7  8 \r\n\r\n\r\nQuel element vous voulez supprimer : ";

class Console : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string raison = empechementTerminal();
        if (!raison.empty()) {
            GTEST_SKIP() << raison;
        }
        terminal = lancerSurTerminal({.commande = commandeLancee(SUPPRESSION_PROGRAMME)});
    }

    void TearDown() override
    {
        if (terminal.pid > 0) {
            finDuProgramme(terminal, patience);
        }
    }

    // Everything that reaches the screen until it ends with `attendu`, or until the
    // program closes the terminal, or until nothing more comes for a long while.
    std::string lireJusqua(const std::string& attendu)
    {
        std::string ecran;
        const auto limite = std::chrono::steady_clock::now() + patience;
        while (!ecran.ends_with(attendu) && std::chrono::steady_clock::now() < limite &&
               lireTerminal(terminal, ecran, std::chrono::milliseconds{100})) {
        }
        return ecran;
    }

    void taperTouches(const std::string& touches) const
    {
        ASSERT_TRUE(taper(terminal, touches));
    }

    // True when the program prints nothing and keeps the terminal open for `duree`.
    bool silencieux(std::chrono::milliseconds duree)
    {
        std::string ecran;
        return lireTerminal(terminal, ecran, duree) && ecran.empty();
    }

    int statut()
    {
        return finDuProgramme(terminal, patience);
    }

private:
    Terminal terminal;
};

TEST_F(Console, PromptIsOnScreenBeforeAnythingIsTypedAndEachAnswerIsShown)
{
    EXPECT_EQ(lireJusqua(debut), debut);

    taperTouches("7\r");
    const std::string apres7 = "7\r\n \r\n Suppression reussie de la valeur 7 \r\n"
                               "\r\nL'etat de la liste est :  3  8 \r\n"
                               "\r\nQuel element vous voulez supprimer : ";
    EXPECT_EQ(lireJusqua(apres7), apres7);

    taperTouches("3 8\r");
    const std::string fin = "3 8\r\n \r\n Suppression reussie de la valeur 3 \r\n"
                            "\r\nL'etat de la liste est :  8 \r\n"
                            "\r\nQuel element vous voulez supprimer :  \r\n"
                            " Suppression reussie de la valeur 8 \r\n"
                            "\r\nL'etat de la liste est : \r\n"
                            "\r\nLa liste est vide maintenant, bye-bye";
    EXPECT_EQ(lireJusqua(fin), fin);

    // The closing text is on screen while the program waits for one last answer.
    EXPECT_TRUE(silencieux(std::chrono::milliseconds{200}))
        << "the program ended or printed more without an answer";
    taperTouches("1\r");
    EXPECT_EQ(lireJusqua("\x04"), "1\r\n");
    EXPECT_EQ(statut(), 0);
}

TEST_F(Console, EndOfInputEndsTheDialogueWithoutAnotherWait)
{
    EXPECT_EQ(lireJusqua(debut), debut);
    taperTouches("\x04");
    EXPECT_EQ(lireJusqua("bye-bye"), "\r\n\r\nLa liste est vide maintenant, bye-bye");
    EXPECT_EQ(lireJusqua("\x04"), "");
    EXPECT_EQ(statut(), 0);
}

// A lone sign is taken and the line break after it is skipped by the last read, which then
// waits for the next line, as scanf("%d") does.
TEST_F(Console, LoneSignThenEnterLeavesTheLastReadWaiting)
{
    EXPECT_EQ(lireJusqua(debut), debut);
    taperTouches("-\r");
    const std::string fin = "-\r\n\r\n\r\nLa liste est vide maintenant, bye-bye";
    EXPECT_EQ(lireJusqua(fin), fin);
    EXPECT_TRUE(silencieux(std::chrono::milliseconds{200}))
        << "the program ended or printed more without an answer";
    taperTouches("4\r");
    EXPECT_EQ(lireJusqua("\x04"), "4\r\n");
    EXPECT_EQ(statut(), 0);
}

// A terminal that hangs up while the program waits for an answer, as when its window is
// closed. With SIGHUP ignored, as under nohup, the read fails, then the closing text: one line
// each, in that order, and status 1. With SIGHUP at its default, the signal ends the program.
// The web build's runner is node, which cannot tell that SIGHUP was ignored: it always goes on
// as the native program does with SIGHUP ignored.
class Raccroche : public testing::TestWithParam<bool> {};

// How a program ended: what it wrote on standard error, its status, the signal that ended it.
struct Fin {
    std::string erreurs;
    int statut = -1;
    std::string signal;
};

// Starts the program on a terminal, waits for its first prompt and for its read of the answer,
// and hangs up: before the read, the read would find the end of input instead.
Fin raccrocherPendantLaLecture(bool ignorerSighup)
{
    Terminal terminal = lancerSurTerminal({.commande = commandeLancee(SUPPRESSION_PROGRAMME),
                                           .erreursAPart = true,
                                           .ignorerSighup = ignorerSighup});
    std::string ecran;
    const auto limite = std::chrono::steady_clock::now() + patience;
    while (!ecran.ends_with(debut) && std::chrono::steady_clock::now() < limite &&
           lireTerminal(terminal, ecran, std::chrono::milliseconds{100})) {
    }
    EXPECT_EQ(ecran, debut);
    while (!attendUneReponse(terminal) && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    raccrocher(terminal);
    Fin fin;
    fin.statut = finDuProgramme(terminal, patience, &fin.signal);
    fin.erreurs = erreursDuProgramme(terminal);
    return fin;
}

TEST_P(Raccroche, HangUpWhileWaitingEndsTheProgramAsItsSignalSays)
{
    if (const std::string raison = empechementTerminal(); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const bool ignore = GetParam();
    const Fin fin = raccrocherPendantLaLecture(ignore);
    const bool vaJusquauBout = ignore || std::getenv("SUPPRESSION_COMMANDE") != nullptr;
    const Fin voulue =
        vaJusquauBout ? Fin{panne("entree standard", EIO) + panne("sortie standard", EIO), 1, ""}
                      : Fin{"", -1, "SIGHUP"};
    EXPECT_EQ(fin.erreurs, voulue.erreurs);
    EXPECT_EQ(fin.statut, voulue.statut) << "signal: " << fin.signal;
    EXPECT_EQ(fin.signal, voulue.signal);
}

INSTANTIATE_TEST_SUITE_P(Sighup,
                         Raccroche,
                         testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Ignored" : "AtItsDefault";
                         });

// The answers typed ahead on the terminal, and what the terminal then shows of the dialogue,
// echo off: each line break as the terminal driver writes it.
const std::string reponses = "5\n7\n5\n3\n8\n9\n";

// A run of the program on a terminal, echo off, so that the screen is the program's output
// alone.
struct Trace {
    std::string ecran;
    std::string erreurs;
    int statut = -1;
};

// Runs the program on a terminal with `faute` (see injection.hpp); `optionsStrace` are more
// options for strace, for the native program.
Trace sousFaute(const injection::Faute& faute, const std::vector<std::string>& optionsStrace = {})
{
    Demande lancement = injection::avecFaute(SUPPRESSION_PROGRAMME, faute);
    if (!optionsStrace.empty()) {
        lancement.commande.insert(
            lancement.commande.end() - 1, optionsStrace.begin(), optionsStrace.end());
    }
    Terminal terminal = lancerSurTerminal({.commande = lancement.commande,
                                           .environnement = lancement.environnement,
                                           .echo = false,
                                           .erreursAPart = true});
    EXPECT_TRUE(taper(terminal, reponses));
    Trace trace;
    const auto limite = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < limite &&
           lireTerminal(terminal, trace.ecran, std::chrono::milliseconds{100})) {
    }
    trace.statut = finDuProgramme(terminal, patience);
    trace.erreurs = erreursDuProgramme(terminal);
    return trace;
}

// Where a write to the terminal fails, whichever it is, the program says so and stops there:
// the screen holds exactly the beginning of the dialogue, one line says why, the status is 1,
// and no write of standard output and no read of standard input follows the failed write.
// Before each read the prompt is written out, so the failure of that write is seen before
// anything is read.
class EcritureEnPanne : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string raison = empechementTerminal(); !raison.empty()) {
            GTEST_SKIP() << raison;
        }
        if (const std::string raison = injection::empechement(); !raison.empty()) {
            GTEST_SKIP() << raison;
        }
        // A run without a fault: the whole screen, and the program's writes and reads in turn.
        const std::string journal = cheminPropre(testing::TempDir(), "appels_terminal");
        const Trace complet = sousFaute({.journal = journal});
        ASSERT_EQ(complet.statut, 0) << complet.erreurs;
        entier = complet.ecran;
        for (const std::string& ligne : injection::appels(journal)) {
            if (ligne.starts_with("write(")) {
                ecritures.push_back(ligne);
            }
        }
        ASSERT_GT(ecritures.size(), 3U);
    }

    // The number, from 1, of the first write whose text holds `texte`.
    std::size_t ecriture(const std::string& texte) const
    {
        for (std::size_t i = 0; i < ecritures.size(); ++i) {
            if (ecritures[i].find(texte) != std::string::npos) {
                return i + 1;
            }
        }
        ADD_FAILURE() << "no write holds " << texte;
        return 0;
    }

    // Makes the write numbered `n` fail with EIO, with `optionsStrace` for the native program,
    // and checks all that follows.
    void ecritureEchoue(std::size_t n,
                        const std::vector<std::string>& optionsStrace = {},
                        const std::string& erreursVoulues = panne("sortie standard", EIO))
    {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(ecritures.size()));
        const std::string journal = cheminPropre(testing::TempDir(), "appels_faute");
        const Trace trace = sousFaute({.ecriture = n, .journal = journal}, optionsStrace);
        EXPECT_EQ(trace.erreurs, erreursVoulues);
        EXPECT_EQ(trace.statut, 1);
        EXPECT_LT(trace.ecran.size(), entier.size());
        EXPECT_EQ(trace.ecran, entier.substr(0, trace.ecran.size()))
            << "the screen is not the beginning of the dialogue";
        EXPECT_EQ(injection::apresLaFaute(injection::appels(journal)), std::vector<std::string>{})
            << "calls were made after the failed write";
    }

    std::size_t nombreDEcritures() const
    {
        return ecritures.size();
    }
    const std::string& derniereEcriture() const
    {
        return ecritures.back();
    }

private:
    std::string entier;
    std::vector<std::string> ecritures;
};

// Every write of a whole dialogue, in turn.
TEST_F(EcritureEnPanne, EveryWriteInTurnAndNothingAfterIt)
{
    for (std::size_t n = 1; n <= nombreDEcritures(); ++n) {
        ecritureEchoue(n);
    }
}

TEST_F(EcritureEnPanne, TheFirstPromptsWrite)
{
    ecritureEchoue(ecriture("Quel element"));
}

TEST_F(EcritureEnPanne, AWriteInTheMiddle)
{
    ecritureEchoue(nombreDEcritures() / 2);
}

TEST_F(EcritureEnPanne, TheLastWriteTheClosingText)
{
    ASSERT_NE(derniereEcriture().find("bye-bye"), std::string::npos) << derniereEcriture();
    ecritureEchoue(nombreDEcritures());
}

// The prompt's write fails, and so would the read after it: no read is made once the output
// has failed, so only the output has its line.
TEST_F(EcritureEnPanne, ThePromptsWriteAndTheReadAfterIt)
{
    if (injection::sousNode()) {
        GTEST_SKIP() << "the read is made to fail by strace, which counts node's own calls";
    }
    // strace counts every read of the program, the dynamic loader's among them: this is the
    // number of the first of standard input.
    const std::string journal = cheminPropre(testing::TempDir(), "lectures_terminal");
    sousFaute({.journal = journal});
    std::size_t lecture = 0;
    {
        std::ifstream lignes(journal);
        for (std::string ligne; std::getline(lignes, ligne);) {
            if (ligne.starts_with("read(")) {
                ++lecture;
                if (ligne.starts_with("read(0,")) {
                    break;
                }
            }
        }
    }
    std::remove(journal.c_str());
    ecritureEchoue(ecriture("Quel element"),
                   {"-e", "inject=read:error=ENXIO:when=" + std::to_string(lecture)});
}

} // namespace
