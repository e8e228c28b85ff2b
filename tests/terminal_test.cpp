// The program on a real terminal: what is on screen before anything is typed, and after.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Long enough for any screen to come; only a faulty program makes a test wait that long.
constexpr std::chrono::seconds patience{20};

// A terminal driver's output turns each line break into a carriage return and a line break.
const std::string debut =
    "Vouz allez faire une teste sur la suppression dans une liste doublement chaine \r\n"
    "\r\nL'etat de la liste est :  3  7  8 \r\n\r\n\r\nQuel element vous voulez supprimer : ";

class Terminal : public testing::Test {
protected:
    void SetUp() override
    {
        pid = forkpty(&maitre, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(SUPPRESSION_PROGRAMME, SUPPRESSION_PROGRAMME, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void TearDown() override
    {
        if (pid > 0) {
            statut();
        }
    }

    // Everything that reaches the screen until it ends with `attendu`, or until the
    // program closes the terminal, or until nothing more comes for a long while.
    std::string lireJusqua(const std::string& attendu)
    {
        std::string ecran;
        const auto limite = std::chrono::steady_clock::now() + patience;
        while (!ecran.ends_with(attendu) && std::chrono::steady_clock::now() < limite) {
            pollfd fd{maitre, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) {
                continue;
            }
            std::array<char, 4096> tampon{};
            const ssize_t n = read(maitre, tampon.data(), tampon.size());
            if (n <= 0) {
                break; // EIO: the program has ended and the terminal is closed
            }
            ecran.append(tampon.data(), static_cast<std::size_t>(n));
        }
        return ecran;
    }

    void taper(const std::string& touches) const
    {
        ASSERT_EQ(write(maitre, touches.data(), touches.size()),
                  static_cast<ssize_t>(touches.size()));
    }

    // The exit status; a program still running long after its terminal has gone quiet is
    // killed and reported as -1.
    int statut()
    {
        int etat = 0;
        const auto limite = std::chrono::steady_clock::now() + patience;
        while (waitpid(pid, &etat, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limite) {
                kill(pid, SIGKILL);
                waitpid(pid, &etat, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
        }
        pid = -1;
        close(maitre);
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }

    // True when the program prints nothing and keeps the terminal open for `duree`.
    bool silencieux(std::chrono::milliseconds duree) const
    {
        pollfd fd{maitre, POLLIN, 0};
        return poll(&fd, 1, static_cast<int>(duree.count())) == 0;
    }

private:
    int maitre = -1;
    pid_t pid = -1;
};

TEST_F(Terminal, PromptIsOnScreenBeforeAnythingIsTypedAndEachAnswerIsShown)
{
    EXPECT_EQ(lireJusqua(debut), debut);

    taper("7\r");
    const std::string apres7 = "7\r\n \r\n Suppression reussie de la valeur 7 \r\n"
                               "\r\nL'etat de la liste est :  3  8 \r\n"
                               "\r\nQuel element vous voulez supprimer : ";
    EXPECT_EQ(lireJusqua(apres7), apres7);

    taper("3 8\r");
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
    taper("1\r");
    EXPECT_EQ(lireJusqua("\x04"), "1\r\n");
    EXPECT_EQ(statut(), 0);
}

TEST_F(Terminal, EndOfInputEndsTheDialogueWithoutAnotherWait)
{
    EXPECT_EQ(lireJusqua(debut), debut);
    taper("\x04");
    EXPECT_EQ(lireJusqua("bye-bye"), "\r\n\r\nLa liste est vide maintenant, bye-bye");
    EXPECT_EQ(lireJusqua("\x04"), "");
    EXPECT_EQ(statut(), 0);
}

} // namespace
