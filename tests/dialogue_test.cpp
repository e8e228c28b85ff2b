// The built program, run as a user runs it: bytes on standard input, the exact bytes on
// standard output, nothing on standard error, exit status 0, and whether it ends on its own
// or waits for one more answer.
#include "messages.hpp"
#include "processus.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const std::string banniere =
    "Vouz allez faire une teste sur la suppression dans une liste doublement chaine \n";
const std::string premiereQuestion = "\n\n\nQuel element vous voulez supprimer : ";
const std::string question = "\n\nQuel element vous voulez supprimer : ";
const std::string fin = "\n\nLa liste est vide maintenant, bye-bye";

const std::string liste378 = "\nL'etat de la liste est :  3  7  8 ";
const std::string liste38 = "\nL'etat de la liste est :  3  8 ";
const std::string liste78 = "\nL'etat de la liste est :  7  8 ";
const std::string liste3 = "\nL'etat de la liste est :  3 ";
const std::string liste8 = "\nL'etat de la liste est :  8 ";
const std::string listeVide = "\nL'etat de la liste est : ";

const std::string debut = banniere + liste378 + premiereQuestion;

struct Cas {
    std::string nom;
    std::string entree;
    std::string sortie;
    // With stdin kept open: does the program wait for more (true) or end on its own (false)?
    // Unset cases close stdin after their input.
    enum { Fermee, Attend, FinitSeul } apres;
};

// Names the case, in test listings and as the test's own name, instead of dumping its bytes.
void PrintTo(const Cas& cas, std::ostream* os)
{
    *os << cas.nom;
}

class Dialogue : public testing::TestWithParam<Cas> {};

TEST_P(Dialogue, PrintsExactlyTheDialogueAndExitsWithZero)
{
    const Cas& cas = GetParam();
    Demande demande{
        commandeLancee(SUPPRESSION_PROGRAMME), {}, cas.entree, cas.apres != Cas::Fermee, {}};
    // Whatever is typed at the last read is taken by it and does not reach the dialogue.
    if (cas.apres == Cas::Attend) {
        demande.apresAttente = "5\n";
    }
    const Resultat r = executer(demande);
    EXPECT_EQ(r.sortie, cas.sortie);
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.statut, 0);
    if (cas.apres != Cas::Fermee) {
        EXPECT_EQ(r.attendait, cas.apres == Cas::Attend)
            << (r.attendait ? "waited for input" : "ended without waiting");
    }
}

const std::string zeros(3'000'000, '0');

INSTANTIATE_TEST_SUITE_P(
    Cas,
    Dialogue,
    testing::Values(
        Cas{"EmptiesTheListThenWaitsForTheLastRead",
            "7\n3\n8\n",
            debut + reussie("7") + liste38 + question + reussie("3") + liste8 + question +
                reussie("8") + listeVide + fin,
            Cas::Attend},
        Cas{"LastReadTakesTheValueAfterTheOneThatEmptiedTheList",
            "8 7 3 9\n",
            debut + reussie("8") + "\nL'etat de la liste est :  3  7 " + question + reussie("7") +
                liste3 + question + reussie("3") + listeVide + fin,
            Cas::FinitSeul},
        Cas{"TwoValuesOnOneLine",
            "7 3\n",
            debut + reussie("7") + liste38 + question + reussie("3") + liste8 + question + fin,
            Cas::Fermee},
        Cas{"AbsentValueLeavesTheList",
            "5\n",
            debut + absente("5") + liste378 + question + fin,
            Cas::Fermee},
        Cas{"SameValueTwice",
            "3 3\n",
            debut + reussie("3") + liste78 + question + absente("3") + liste78 + question + fin,
            Cas::Fermee},
        Cas{"NoInputAtAll", "", debut + fin, Cas::Fermee},
        Cas{"TextAtTheFirstPromptEndsAtOnce", "abc\n", debut + fin, Cas::FinitSeul},
        Cas{"LettersAfterAValueEndAfterIt",
            "7abc\n",
            debut + reussie("7") + liste38 + question + fin,
            Cas::FinitSeul},
        Cas{"LoneSignEndsAtOnce", "- 7\n", debut + fin, Cas::FinitSeul},
        Cas{"SignedAndZeroPaddedValues",
            "+7 0008 -3\n",
            debut + reussie("7") + liste38 + question + reussie("8") + liste3 + question +
                absente("-3") + liste3 + question + fin,
            Cas::Fermee},
        Cas{"MinusSignStartsTheNextValue",
            "7-3\n",
            debut + reussie("7") + liste38 + question + absente("-3") + liste38 + question + fin,
            Cas::Fermee},
        Cas{"EveryKindOfWhiteSpaceIsSkipped",
            " \t\r\n\v\f8\r\n",
            debut + reussie("8") + "\nL'etat de la liste est :  3  7 " + question + fin,
            Cas::Fermee},
        Cas{"ThirtyTwoBitExtremesAreValues",
            "2147483647 -2147483648\n",
            debut + absente("2147483647") + liste378 + question + absente("-2147483648") +
                liste378 + question + fin,
            Cas::Fermee},
        Cas{"NumberThatWouldWrapToSevenIsNotAValue", "4294967303\n", debut + fin, Cas::FinitSeul},
        Cas{"OneAboveTheLargestIsNotAValue", "2147483648\n", debut + fin, Cas::FinitSeul},
        Cas{"OneBelowTheSmallestIsNotAValue", "-2147483649\n", debut + fin, Cas::FinitSeul},
        Cas{"MillionsOfLeadingZeros",
            zeros + "7\n",
            debut + reussie("7") + liste38 + question + fin,
            Cas::Fermee}),
    testing::PrintToStringParamName());

// The allocator fails the k-th of the three requests; the blocks obtained before and after it
// must come back, and the only output is the memory message.
class PanneMemoire : public testing::TestWithParam<int> {};

TEST_P(PanneMemoire, PrintsTheMemoryMessageAndReleasesTheOtherBlocks)
{
    const Resultat r = executer({commandeLancee(SUPPRESSION_PROGRAMME_PANNE),
                                 {"SUPPRESSION_PANNE=" + std::to_string(GetParam())},
                                 "7\n",
                                 true,
                                 {}});
    EXPECT_EQ(r.sortie, " Memoire insuffisante\n ");
    EXPECT_EQ(r.erreurs, "demandes 3, non liberes 0\n");
    EXPECT_EQ(r.statut, 0);
    EXPECT_FALSE(r.attendait) << "reads input after the memory message";
}

INSTANTIATE_TEST_SUITE_P(EachBlock, PanneMemoire, testing::Values(1, 2, 3));

TEST(Liberation, ElementsLeftInTheListAreReleasedAtTheEnd)
{
    const Resultat r =
        executer({commandeLancee(SUPPRESSION_PROGRAMME_PANNE), {}, "7 x\n", false, {}});
    EXPECT_EQ(r.sortie, debut + reussie("7") + liste38 + question + fin);
    EXPECT_EQ(r.erreurs, "demandes 3, non liberes 0\n");
    EXPECT_EQ(r.statut, 0);
}

} // namespace
