// The built program, run as a user runs it: bytes on standard input, the exact bytes on
// standard output and standard error, the exit status, and whether it ends on its own or
// waits for one more answer.
#include "injection.hpp"
#include "messages.hpp"
#include "processus.hpp"
#include "tables.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using tables::PrintTo;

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
    // A number outside 32 bits, where the program refuses what scanf("%d") would wrap; every
    // other case must print and wait exactly as the plain C program that reads with scanf.
    bool horsLimite = false;
};

// Runs `demande` again with the plain C program that reads with scanf("%d"), which must
// print what the program printed, `r`, and wait for input, or not, alike. It does not run
// behind the memory checker: it leaves its elements to the exit.
void commeScanf(Demande demande, const Resultat& r)
{
    demande.commande = {SUPPRESSION_SCANF};
    const Resultat parScanf = executer(demande);
    EXPECT_EQ(parScanf.sortie, r.sortie) << "the scanf program prints otherwise";
    if (demande.garderOuverte) {
        EXPECT_EQ(parScanf.attendait, r.attendait) << "the scanf program waits otherwise";
    }
}

class Dialogue : public testing::TestWithParam<Cas> {};

TEST_P(Dialogue, PrintsExactlyTheDialogueAndExitsWithZero)
{
    const Cas& cas = GetParam();
    Demande demande{.commande = commandeLancee(SUPPRESSION_PROGRAMME),
                    .entree = commeSurLaPlateforme(cas.entree),
                    .garderOuverte = cas.apres != Cas::Fermee};
    // Whatever is typed at the last read is taken by it and does not reach the dialogue.
    if (cas.apres == Cas::Attend) {
        demande.apresAttente = commeSurLaPlateforme("5\n");
    }
    // Where the platform cannot watch for the wait, the bytes are still checked, with the
    // input closed after it is written, and only the wait is skipped.
    const std::string raison = empechement(demande);
    if (!raison.empty()) {
        demande.garderOuverte = false;
        demande.apresAttente.clear();
    }
    const Resultat r = executer(demande);
    EXPECT_EQ(r.sortie, commeSurLaPlateforme(cas.sortie));
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.statut, 0);
    if (!cas.horsLimite) {
        commeScanf(demande, r);
    }
    if (cas.apres == Cas::Fermee) {
        return;
    }
    if (!raison.empty()) {
        GTEST_SKIP() << "output checked; whether it waits is not: " << raison;
    }
    EXPECT_EQ(r.attendait, cas.apres == Cas::Attend)
        << (r.attendait ? "waited for input" : "ended without waiting");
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
        Cas{"SignThenBlankLeavesTheValueToTheLastRead", "- 7\n", debut + fin, Cas::FinitSeul},
        Cas{"LoneSignThenEnterLeavesTheLastReadWaiting", "-\n", debut + fin, Cas::Attend},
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
        Cas{"NumberThatWouldWrapToSevenIsNotAValue",
            "4294967303\n",
            debut + fin,
            Cas::FinitSeul,
            true},
        Cas{"OneAboveTheLargestIsNotAValue", "2147483648\n", debut + fin, Cas::FinitSeul, true},
        Cas{"OneBelowTheSmallestIsNotAValue", "-2147483649\n", debut + fin, Cas::FinitSeul, true},
        Cas{"MillionsOfLeadingZeros",
            zeros + "7\n",
            debut + reussie("7") + liste38 + question + fin,
            Cas::Fermee}),
    testing::PrintToStringParamName());

// What the program leaves unread of a file given as its standard input: exactly what a plain
// C program that reads with scanf("%d") leaves, which the same table checks too.
struct Reste {
    std::string nom;
    std::string texte;
    std::string nonLu;
};

class ResteDuFichier : public testing::TestWithParam<Reste> {
protected:
    // Runs `commande` on a file holding the case's text; returns what it left of the file.
    static std::string nonLuPar(const std::vector<std::string>& commande)
    {
        const Reste& cas = GetParam();
        const std::string chemin = cheminPropre(testing::TempDir(), "reste_" + cas.nom);
        std::ofstream(chemin, std::ios::binary) << cas.texte;
        const Resultat r = executer({.commande = commande,
                                     .source = Entree::Fichier,
                                     .fichier = chemin,
                                     .voirNonLu = true});
        std::filesystem::remove(chemin);
        EXPECT_EQ(r.statut, 0) << commande.back();
        EXPECT_EQ(r.erreurs, "") << commande.back();
        return r.nonLu;
    }
};

TEST_P(ResteDuFichier, LeavesUnreadWhatScanfLeaves)
{
    const std::string raison = empechement({.source = Entree::Fichier, .voirNonLu = true});
    if (!raison.empty()) {
        GTEST_SKIP() << raison;
    }
    EXPECT_EQ(nonLuPar(commandeLancee(SUPPRESSION_PROGRAMME)), GetParam().nonLu);
    // Not behind the memory checker: the scanf program leaves its elements to the exit.
    EXPECT_EQ(nonLuPar({SUPPRESSION_SCANF}), GetParam().nonLu) << "the scanf program disagrees";
}

INSTANTIATE_TEST_SUITE_P(Cas,
                         ResteDuFichier,
                         testing::Values(Reste{"Nothing", "", ""},
                                         Reste{"SignThenBlank", "- 5\nREST\n", "\nREST\n"},
                                         Reste{"SignThenEnter", "+\nREST\n", "REST\n"},
                                         Reste{"SignThenLetter", "-x\nREST", "x\nREST"},
                                         Reste{"TwoMinusSigns", "--5 R", " R"},
                                         Reste{"PlusThenNegativeValue", "+-5 R", " R"},
                                         Reste{"LettersAfterAValue", "7abc", "abc"},
                                         Reste{"ColonAfterAValue", "7:8", ":8"},
                                         Reste{"TextAtOnce", "abc 5", "abc 5"},
                                         Reste{"LastReadAfterTheListIsEmpty", "7 3 8 9 R", " R"},
                                         Reste{"LastReadSkipsLineBreaks", "7 3 8\n  R", "R"},
                                         Reste{"LastReadTakesALoneSign", "8 7 3 -\n9 R", "\n9 R"},
                                         Reste{"SignBeforeALetterAfterValues", "5 5 +5+R", "R"}),
                         testing::PrintToStringParamName());

// The program linked with an allocator that fails on request, where the linker can wrap
// malloc; an empty path where it cannot.
const std::string programmePanne = SUPPRESSION_PROGRAMME_PANNE;
const std::string sansPanne = "the allocator is wrapped with GNU ld's --wrap, which needs an "
                              "ELF target whose start-up code makes no allocations of its own";

// A standard stream that fails is never taken for success: one line on standard error says
// which and why, the status is 1, and no more input is read than the failure allows.
struct Panne {
    std::string nom;
    Demande demande; // all but the command
    std::string erreurs;
    std::optional<std::string> sortie{}; // checked where standard output is a pipe
    bool memoire = false;                // run with the allocator that fails its first request
    // What the web build's runner writes on standard error, where it differs: the web build
    // writes its output out before each read, so a failing output stops it sooner.
    std::optional<std::string> erreursWeb{};
};

// True where SUPPRESSION_COMMANDE runs the web build instead of this program.
bool buildWeb()
{
    return std::getenv("SUPPRESSION_COMMANDE") != nullptr;
}

class FluxEnPanne : public testing::TestWithParam<Panne> {};

// Why this system cannot run `cas`; empty when it can.
std::string empechementDe(const Panne& cas)
{
    if (std::string raison = empechement(cas.demande); !raison.empty()) {
        return raison;
    }
    if (cas.demande.destination == Sortie::Fichier &&
        !std::filesystem::exists(cas.demande.fichier)) {
        return "this system has no " + cas.demande.fichier;
    }
    if (cas.memoire && buildWeb()) {
        return "the allocator that fails on request is linked into the native program only";
    }
    if (buildWeb() &&
        (cas.demande.source == Entree::Fermee || cas.demande.destination == Sortie::Fermee)) {
        return "node opens /dev/null on a closed standard descriptor, which the runner cannot "
               "tell from <>/dev/null: DescripteurFerme checks what it does";
    }
    return cas.memoire && programmePanne.empty() ? sansPanne : "";
}

TEST_P(FluxEnPanne, SaysWhichStreamFailedAndWhyAndExitsWithOne)
{
    const Panne& cas = GetParam();
    if (const std::string raison = empechementDe(cas); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    Demande demande = cas.demande;
    demande.commande = commandeLancee(cas.memoire ? programmePanne : SUPPRESSION_PROGRAMME);
    if (cas.memoire) {
        demande.environnement = {"SUPPRESSION_PANNE=1"};
    }
    const Resultat r = executer(demande);
    EXPECT_EQ(r.erreurs, buildWeb() && cas.erreursWeb ? *cas.erreursWeb : cas.erreurs);
    EXPECT_EQ(r.statut, 1) << "-1: it did not end within " << demande.limite.count() << " s";
    if (cas.sortie) {
        EXPECT_EQ(r.sortie, *cas.sortie);
    }
    if (demande.garderOuverte) {
        EXPECT_FALSE(r.attendait) << "read input after the failure";
    }
}

const std::string pleine = "/dev/full";

// A dialogue whose output is one byte longer than `limite` only once the closing text has
// begun: the answers, and all that the program prints for them.
struct DialogueLong {
    std::string reponses;
    std::string sortie;
};

// Absent values move the end of the dialogue by a turn each, those of two digits by one byte
// more, and 3, 7 and 8 then empty the list.
DialogueLong finAuDelaDe(std::size_t limite)
{
    const std::size_t tour = (absente("5") + liste378 + question).size();
    const std::string vidage = reussie("3") + liste78 + question + reussie("7") + liste8 +
                               question + reussie("8") + listeVide;
    for (std::size_t n = 0;; ++n) {
        for (std::size_t larges = 0; larges <= n; ++larges) {
            const std::size_t avant = debut.size() + n * tour + larges + vidage.size();
            if (avant < limite && limite < avant + fin.size()) {
                DialogueLong d{"", debut};
                for (std::size_t i = 0; i < n; ++i) {
                    const std::string valeur = i < larges ? "50" : "5";
                    d.reponses += valeur + "\n";
                    d.sortie += absente(valeur);
                    d.sortie += liste378;
                    d.sortie += question;
                }
                d.reponses += "3\n7\n8\n";
                d.sortie += vidage + fin;
                return d;
            }
        }
    }
}

// Answers of 5, each absent, after which the output, fully buffered, first fills its buffer
// of `limite` bytes inside a turn, neither at its start nor at its end: a full disk then
// fails the write there. No answer follows, and standard input stays open.
Demande tourSurDisquePlein(std::size_t limite)
{
    const std::size_t tour = (absente("5") + liste378 + question).size();
    std::size_t n = 1;
    while (debut.size() + n * tour <= limite) {
        ++n;
    }
    EXPECT_GT(limite, debut.size() + (n - 1) * tour) << "the buffer fills at the end of a turn";
    std::string reponses;
    for (std::size_t i = 0; i < n; ++i) {
        reponses += "5\n";
    }
    return {.entree = reponses,
            .garderOuverte = true,
            .destination = Sortie::Fichier,
            .fichier = pleine};
}

// Answers after which the output, written to a full disk, first fails inside the closing
// text: the stream hands the disk its first 4096 bytes (a buffer of /dev/full's block size)
// as the closing text is printed.
Demande fermetureSurDisquePlein()
{
    return {.entree = finAuDelaDe(4096).reponses,
            .garderOuverte = true,
            .destination = Sortie::Fichier,
            .fichier = pleine};
}

INSTANTIATE_TEST_SUITE_P(
    Cas,
    FluxEnPanne,
    testing::Values(Panne{"FullDiskAtStandardOutput",
                          {.entree = "7\n", .destination = Sortie::Fichier, .fichier = pleine},
                          panne("sortie standard", ENOSPC)},
                    Panne{"ClosedStandardOutput",
                          {.entree = "7\n", .destination = Sortie::Fermee},
                          panne("sortie standard", EBADF)},
                    // Without SIGPIPE to end it, a program that did not look at its output would
                    // read this endless input for ever: the bound fails the test instead.
                    Panne{"ReaderOfStandardOutputGoneWithSigpipeIgnored",
                          {.entree = "5\n5\n5\n5\n",
                           .sansFin = true,
                           .destination = Sortie::Abandonnee,
                           .ignorerSigpipe = true,
                           .limite = std::chrono::seconds{30}},
                          panne("sortie standard", EPIPE)},
                    // A read error ends the dialogue as the end of input does, closing text
                    // included, but the last read is not made.
                    Panne{"DirectoryAsStandardInput",
                          {.source = Entree::Fichier, .fichier = "/"},
                          panne("entree standard", EISDIR),
                          debut + fin},
                    Panne{"ClosedStandardInput",
                          {.source = Entree::Fermee},
                          panne("entree standard", EBADF),
                          debut + fin},
                    // A read error ends the read that meets it: the 8 that it may have cut
                    // short is not a value, and the dialogue ends there.
                    Panne{"ReadErrorJustAfterDigits",
                          {.entree = "7 3 8", .source = Entree::TubeNonBloquant},
                          panne("entree standard", EAGAIN),
                          debut + reussie("7") + liste38 + question + reussie("3") + liste8 +
                              question + fin},
                    Panne{"ReadErrorAtTheLastRead",
                          {.entree = "7 3 8 ", .source = Entree::TubeNonBloquant},
                          panne("entree standard", EAGAIN),
                          debut + reussie("7") + liste38 + question + reussie("3") + liste8 +
                              question + reussie("8") + listeVide + fin},
                    // Each stream that fails has its own line, with its own cause, in turn.
                    Panne{"ReadErrorThenFullDisk",
                          {.entree = "7 3 8",
                           .source = Entree::TubeNonBloquant,
                           .destination = Sortie::Fichier,
                           .fichier = pleine},
                          panne("entree standard", EAGAIN) + panne("sortie standard", ENOSPC),
                          std::nullopt,
                          false,
                          panne("sortie standard", ENOSPC)},
                    // The output fails in the middle of a turn, and the next answer has not
                    // come: the program ends at the end of the turn, without reading it.
                    Panne{"FullDiskInTheMiddleOfATurn",
                          tourSurDisquePlein(4096),
                          panne("sortie standard", ENOSPC)},
                    // Standard input stays open: no last read is made on a failed output.
                    Panne{"ClosingTextMeetsAFullDisk",
                          fermetureSurDisquePlein(),
                          panne("sortie standard", ENOSPC)},
                    Panne{"MemoryMessageOnAFullDisk",
                          {.entree = "7\n", .destination = Sortie::Fichier, .fichier = pleine},
                          panne("sortie standard", ENOSPC) + "demandes 3, non liberes 0\n",
                          std::nullopt,
                          true}),
    testing::PrintToStringParamName());

// /dev/null opened for reading and writing, as a shell's <>/dev/null and Python's
// subprocess.DEVNULL open it, is /dev/null: the end of input at once, or an output that takes
// everything.
struct DevNull {
    std::string nom;
    Demande demande; // all but the command
    std::string sortie;
};

class NulEnLectureEcriture : public testing::TestWithParam<DevNull> {};

TEST_P(NulEnLectureEcriture, IsAnEmptyInputOrAnOutputThatTakesAll)
{
    Demande demande = GetParam().demande;
    demande.commande = commandeLancee(SUPPRESSION_PROGRAMME);
    if (const std::string raison = empechement(demande); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const Resultat r = executer(demande);
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie, GetParam().sortie);
}

INSTANTIATE_TEST_SUITE_P(Cas,
                         NulEnLectureEcriture,
                         testing::Values(DevNull{"StandardInput",
                                                 {.source = Entree::Fichier,
                                                  .fichier = "/dev/null",
                                                  .lectureEcriture = true},
                                                 debut + fin},
                                         DevNull{"StandardOutput",
                                                 {.entree = "7 3 8\n",
                                                  .destination = Sortie::Fichier,
                                                  .fichier = "/dev/null",
                                                  .lectureEcriture = true},
                                                 ""}),
                         testing::PrintToStringParamName());

// node opens /dev/null, for reading and writing, on a standard descriptor that it finds
// closed, so the web build's runner cannot tell a closed descriptor from <>/dev/null and takes
// it as /dev/null, the common case. The native program finds it closed: FluxEnPanne checks
// that it then fails.
class DescripteurFerme : public testing::TestWithParam<DevNull> {};

TEST_P(DescripteurFerme, IsTakenAsDevNullByTheWebRunner)
{
    if (!buildWeb()) {
        GTEST_SKIP()
            << "the native program finds a closed descriptor closed: FluxEnPanne checks it";
    }
    Demande demande = GetParam().demande;
    demande.commande = commandeLancee(SUPPRESSION_PROGRAMME);
    const Resultat r = executer(demande);
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie, GetParam().sortie);
}

INSTANTIATE_TEST_SUITE_P(
    Cas,
    DescripteurFerme,
    testing::Values(DevNull{"StandardInput", {.source = Entree::Fermee}, debut + fin},
                    DevNull{
                        "StandardOutput", {.entree = "7\n", .destination = Sortie::Fermee}, ""}),
    testing::PrintToStringParamName());

// Each errno that a write can fail with has its own cause, worded by the build's C library:
// this platform's, or the web build's, whose wording is given here. The numbers are Linux's,
// where a write can be made to fail; elsewhere the test is skipped.
struct Cause {
    std::string nom;
    int numero;
    std::string texteWeb;
};

class CauseDeLaPanne : public testing::TestWithParam<Cause> {};

TEST_P(CauseDeLaPanne, IsWordedAsTheCLibraryWordsIt)
{
    if (const std::string raison = injection::empechement(); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const Cause& cause = GetParam();
    Demande demande = injection::avecFaute(
        SUPPRESSION_PROGRAMME, {.ecriture = 1, .cause = cause.nom, .numero = cause.numero});
    demande.entree = "7\n";
    const Resultat r = executer(demande);
    const std::string texte = buildWeb() ? cause.texteWeb : std::strerror(cause.numero);
    EXPECT_EQ(r.erreurs, "suppression: sortie standard: " + texte + "\n");
    EXPECT_EQ(r.statut, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cas,
    CauseDeLaPanne,
    testing::Values(Cause{"EIO", 5, "I/O error"},
                    Cause{"ENOSPC", 28, "No space left on device"},
                    Cause{"EFBIG", 27, "File too large"},
                    Cause{"EAGAIN", 11, "Resource temporarily unavailable"},
                    Cause{"ECONNRESET", 104, "Connection reset by peer"},
                    Cause{"ENXIO", 6, "No such device or address"},
                    Cause{"ETIMEDOUT", 110, "Operation timed out"},
                    // node has no name for these four, and gives them the code UNKNOWN.
                    Cause{"EDQUOT", 122, "Quota exceeded"},
                    Cause{"ESTALE", 116, "Stale file handle"},
                    Cause{"ENOMEDIUM", 123, "No medium found"},
                    Cause{"ENOLINK", 67, "Link has been severed"},
                    // Names that WASI lacks, which the web build's C library numbers apart.
                    Cause{"ESHUTDOWN", 108, "Cannot send after socket shutdown"},
                    Cause{"EHOSTDOWN", 112, "Host is down"},
                    Cause{"EREMOTEIO", 121, "Remote I/O error"},
                    Cause{"EOPNOTSUPP", 95, "Not supported"},
                    // A number that Linux gives no name: the web build can only call it an
                    // I/O error, which is still a failure.
                    Cause{"41", 41, "I/O error"}),
    testing::PrintToStringParamName());

// The answers of the dialogue whose every write is made to fail in turn.
const std::string reponsesEnPanne = "5\n7\n5\n3\n8\n9\n";

// Runs the dialogue on a pipe with its `n`-th write failing: the output is the beginning of
// `entier`, one line says why, the status is 1, and nothing is written or read after it.
void ecritureSurUnTubeEchoue(std::size_t n, const std::string& entier)
{
    const std::string journal = cheminPropre(testing::TempDir(), "appels_tube");
    Demande demande =
        injection::avecFaute(SUPPRESSION_PROGRAMME, {.ecriture = n, .journal = journal});
    demande.entree = reponsesEnPanne;
    const Resultat r = executer(demande);
    EXPECT_EQ(r.erreurs, panne("sortie standard", EIO));
    EXPECT_EQ(r.statut, 1);
    EXPECT_LT(r.sortie.size(), entier.size());
    EXPECT_EQ(r.sortie, entier.substr(0, r.sortie.size()));
    EXPECT_EQ(injection::apresLaFaute(injection::appels(journal)), std::vector<std::string>{})
        << "calls were made after the failed write";
}

// Wherever a write of a whole dialogue on a pipe fails, nothing is written or read after it.
TEST(SortieEnPanne, EveryWriteOnAPipeInTurnAndNothingAfterIt)
{
    if (const std::string raison = injection::empechement(); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const std::string journal = cheminPropre(testing::TempDir(), "appels_tube_complet");
    Demande complet = injection::avecFaute(SUPPRESSION_PROGRAMME, {.journal = journal});
    complet.entree = reponsesEnPanne;
    const Resultat entier = executer(complet);
    ASSERT_EQ(entier.statut, 0) << entier.erreurs;
    std::size_t ecritures = 0;
    for (const std::string& ligne : injection::appels(journal)) {
        ecritures += ligne.starts_with("write(") ? 1 : 0;
    }
    ASSERT_GT(ecritures, 0U);
    for (std::size_t n = 1; n <= ecritures; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(ecritures));
        ecritureSurUnTubeEchoue(n, entier.sortie);
    }
}

// strace, which can make one chosen write of a program fail; empty where it is not found.
const std::string strace = SUPPRESSION_STRACE;

// One write fails and later ones would succeed, as on a disk full for a moment or a pipe whose
// reader is slow. The output stops there for good: what reached it is exactly the beginning of
// the dialogue, and nothing follows the line on standard error.
TEST(SortieEnPanneUnInstant, OutputStopsForGoodAtTheWriteThatFailed)
{
    if (strace.empty()) {
        GTEST_SKIP() << "the failure of one write is injected by strace, not found here";
    }
    const std::string tour = absente("5") + liste378 + question;
    std::string reponses;
    std::string dialogue = debut;
    for (int i = 0; i < 300; ++i) {
        reponses += "5\n";
        dialogue += tour;
    }
    dialogue += fin;
    const Resultat r = executer({.commande = {strace,
                                              "-o",
                                              "/dev/null",
                                              "-e",
                                              "trace=write",
                                              "-e",
                                              "inject=write:error=ENOSPC:when=3",
                                              SUPPRESSION_PROGRAMME},
                                 .entree = reponses});
    EXPECT_EQ(r.erreurs, panne("sortie standard", ENOSPC));
    EXPECT_EQ(r.statut, 1);
    ASSERT_FALSE(r.sortie.empty()) << "the first two writes should have gone through";
    ASSERT_LT(r.sortie.size(), dialogue.size());
    EXPECT_EQ(r.sortie, dialogue.substr(0, r.sortie.size())) << "bytes followed the failure";
}

// A non-blocking pipe that fills up: the write that finds it full fails with EAGAIN, and what
// the pipe holds is the beginning of the dialogue. The native program's output is fully
// buffered on a pipe, and fills it whole; the web build's is line-buffered on every stream,
// and a line that the pipe has no room for is refused whole, so the pipe holds whole lines.
std::string fois(std::size_t n, const std::string& texte)
{
    std::string repete;
    for (std::size_t i = 0; i < n; ++i) {
        repete += texte;
    }
    return repete;
}

TEST(TubePlein, HoldsTheBeginningOfTheDialogueAndTheRestIsRefused)
{
    const std::size_t tours = 5000;
    const std::string dialogue = debut + fois(tours, absente("5") + liste378 + question);
    const Demande demande{.commande = commandeLancee(SUPPRESSION_PROGRAMME),
                          .entree = fois(tours, "5\n"),
                          .destination = Sortie::TubeNonBloquant};
    if (const std::string raison = empechement(demande); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const Resultat r = executer(demande);
    EXPECT_EQ(r.erreurs, panne("sortie standard", EAGAIN));
    EXPECT_EQ(r.statut, 1);
    ASSERT_LT(r.sortie.size(), dialogue.size());
    EXPECT_EQ(r.sortie, dialogue.substr(0, r.sortie.size())) << "bytes followed the failure";
    EXPECT_TRUE(!buildWeb() || r.sortie.ends_with('\n')) << "the pipe holds part of a line";
}

// The bytes of the file at `chemin`, which is then removed.
std::string contenuRetire(const std::string& chemin)
{
    std::string contenu;
    {
        std::ifstream fichier{chemin, std::ios::binary};
        contenu.assign(std::istreambuf_iterator<char>{fichier}, {});
    }
    std::filesystem::remove(chemin);
    return contenu;
}

// A file that may not grow past 4096 bytes, as under ulimit -f 4, reached inside the closing
// text: the file holds exactly the first 4096 bytes of the dialogue, and the rest is refused.
// The limit falls in the closing text's last line, which is still in the output's buffer when
// the program waits for its last answer: the failure comes at exit, after that answer.
TEST(FichierLimite, FileHoldsTheBeginningUpToTheLimitAndTheRestIsRefused)
{
    const std::string chemin = cheminPropre(testing::TempDir(), "limite_4096");
    std::ofstream{chemin, std::ios::binary}.flush();
    const DialogueLong d = finAuDelaDe(4096);
    const Demande demande{.commande = commandeLancee(SUPPRESSION_PROGRAMME),
                          .entree = d.reponses,
                          .garderOuverte = true,
                          .destination = Sortie::Fichier,
                          .fichier = chemin,
                          .limiteFichier = 4096};
    if (const std::string raison = empechement(demande); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const Resultat r = executer(demande);
    const std::string ecrit = contenuRetire(chemin);
    EXPECT_EQ(r.erreurs, panne("sortie standard", EFBIG));
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(ecrit, d.sortie.substr(0, 4096));
    EXPECT_TRUE(r.attendait) << "ended without waiting for the last answer";
}

// A disk that is full once 4096 bytes are written, a 4 KiB tmpfs, reached inside the closing
// text: the file holds exactly the first 4096 bytes of the dialogue. Mounting it needs root.
TEST(DisquePlein, FileHoldsWhatTheDiskTookAndTheRestIsRefused)
{
    const std::string dossier = cheminPropre(testing::TempDir(), "tmpfs_4k");
    const std::string chemin = dossier + "/sortie.txt";
    const DialogueLong d = finAuDelaDe(4096);
    const Demande demande{.commande = commandeLancee(SUPPRESSION_PROGRAMME),
                          .entree = d.reponses,
                          .destination = Sortie::Fichier,
                          .fichier = chemin};
    if (const std::string raison = empechement(demande); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    std::filesystem::create_directory(dossier);
    const Resultat montage =
        executer({.commande = {"mount", "-t", "tmpfs", "-o", "size=4k", "tmpfs", dossier}});
    if (montage.statut != 0) {
        std::filesystem::remove(dossier);
        GTEST_SKIP() << "a 4 KiB tmpfs could not be mounted here (it needs root): "
                     << montage.erreurs;
    }
    std::ofstream{chemin, std::ios::binary}.flush();
    const Resultat r = executer(demande);
    const std::string ecrit = contenuRetire(chemin);
    executer({.commande = {"umount", dossier}});
    std::filesystem::remove(dossier);
    EXPECT_EQ(r.erreurs, panne("sortie standard", ENOSPC));
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(ecrit, d.sortie.substr(0, 4096));
}

// With SIGPIPE at its default, a reader that leaves ends the program by the signal, as it
// ends every program of a pipeline, without a word. The web build's runner is node, which
// ignores SIGPIPE of its own accord: it reports the broken pipe and ends with status 1.
TEST(LecteurParti, SigpipeAtItsDefaultEndsTheProgramWithoutAWord)
{
    const Demande demande{.commande = commandeLancee(SUPPRESSION_PROGRAMME),
                          .entree = "5\n5\n5\n5\n",
                          .sansFin = true,
                          .destination = Sortie::Abandonnee,
                          .limite = std::chrono::seconds{30}};
    if (const std::string raison = empechement(demande); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const Resultat r = executer(demande);
    struct Fin {
        std::string erreurs;
        int statut;
        std::string signal;
        bool operator==(const Fin&) const = default;
    };
    const Fin voulue =
        buildWeb() ? Fin{panne("sortie standard", EPIPE), 1, ""} : Fin{"", -1, "SIGPIPE"};
    const Fin vue{r.erreurs, r.statut, r.signal};
    EXPECT_EQ(vue.erreurs, voulue.erreurs);
    EXPECT_TRUE(vue == voulue) << "status " << r.statut << ", signal " << r.signal;
}

// A signal that the program does not handle ends it, while it waits for an answer, as the
// signal's default says, without a word: SIGUSR1, on which node would start its debugger and
// open a port for it, and SIGHUP sent off a terminal. The web build's runner ends alike.
class SignalEnAttente : public testing::TestWithParam<std::string> {};

TEST_P(SignalEnAttente, EndsTheProgramWithoutAWord)
{
    const Demande demande{.commande = commandeLancee(SUPPRESSION_PROGRAMME),
                          .entree = "5\n",
                          .garderOuverte = true,
                          .signalEnAttente = GetParam(),
                          .limite = std::chrono::seconds{30}};
    if (const std::string raison = empechement(demande); !raison.empty()) {
        GTEST_SKIP() << raison;
    }
    const Resultat r = executer(demande);
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.statut, -1);
    EXPECT_EQ(r.signal, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cas,
                         SignalEnAttente,
                         testing::Values("SIGUSR1", "SIGHUP"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The allocator fails the k-th of the three requests; the blocks obtained before and after it
// must come back, and the only output is the memory message.
class PanneMemoire : public testing::TestWithParam<int> {};

TEST_P(PanneMemoire, PrintsTheMemoryMessageAndReleasesTheOtherBlocks)
{
    if (programmePanne.empty()) {
        GTEST_SKIP() << sansPanne;
    }
    const Resultat r =
        executer({.commande = commandeLancee(programmePanne),
                  .environnement = {"SUPPRESSION_PANNE=" + std::to_string(GetParam())},
                  .entree = "7\n",
                  .garderOuverte = true});
    EXPECT_EQ(r.sortie, " Memoire insuffisante\n ");
    EXPECT_EQ(r.erreurs, "demandes 3, non liberes 0\n");
    EXPECT_EQ(r.statut, 0);
    EXPECT_FALSE(r.attendait) << "reads input after the memory message";
}

INSTANTIATE_TEST_SUITE_P(EachBlock, PanneMemoire, testing::Values(1, 2, 3));

TEST(Liberation, ElementsLeftInTheListAreReleasedAtTheEnd)
{
    if (programmePanne.empty()) {
        GTEST_SKIP() << sansPanne;
    }
    const Resultat r = executer({.commande = commandeLancee(programmePanne), .entree = "7 x\n"});
    EXPECT_EQ(r.sortie, debut + reussie("7") + liste38 + question + fin);
    EXPECT_EQ(r.erreurs, "demandes 3, non liberes 0\n");
    EXPECT_EQ(r.statut, 0);
}

} // namespace
