// The program on a real terminal: what is on screen before anything is typed, and after.
#include "processus.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
        terminal = lancerSurTerminal(SUPPRESSION_PROGRAMME);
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

} // namespace
