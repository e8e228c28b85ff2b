#include "processus.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program that has neither ended nor asked for input by then is taken to be stuck.
constexpr std::chrono::seconds delaiMaximal{120};

[[noreturn]] void echouer(const std::string& quoi)
{
    throw std::runtime_error(quoi + ": " + std::strerror(errno));
}

void fermer(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

struct Tube {
    int lecture = -1;
    int ecriture = -1;
};

Tube ouvrirTube()
{
    std::array<int, 2> fd{};
    if (pipe2(fd.data(), O_CLOEXEC) != 0) {
        echouer("pipe2");
    }
    return {fd[0], fd[1]};
}

// The running program and our ends of its three standard streams.
struct Enfant {
    pid_t pid = 0;
    int entree = -1;
    int sortie = -1;
    int erreurs = -1;
};

// The current environment with `ajouts` after it, as posix_spawn wants it.
std::vector<char*> environnement(std::vector<std::string>& ajouts)
{
    std::vector<char*> envp;
    for (std::size_t i = 0; environ[i] != nullptr; ++i) { // NOLINT: environ is a C array
        envp.push_back(environ[i]);                       // NOLINT: of unknown length
    }
    for (auto& e : ajouts) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    return envp;
}

Enfant lancer(const Demande& demande)
{
    Tube in = ouvrirTube();
    Tube out = ouvrirTube();
    Tube err = ouvrirTube();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.lecture, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.ecriture, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.ecriture, STDERR_FILENO);

    std::vector<std::string> mots = demande.commande;
    std::vector<char*> argv;
    argv.reserve(mots.size() + 1);
    for (auto& mot : mots) {
        argv.push_back(mot.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> ajouts = demande.environnement;
    std::vector<char*> envp = environnement(ajouts);

    Enfant enfant;
    const int erreur =
        posix_spawnp(&enfant.pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    fermer(in.lecture);
    fermer(out.ecriture);
    fermer(err.ecriture);
    if (erreur != 0) {
        errno = erreur;
        echouer("posix_spawnp " + mots.front());
    }
    fcntl(in.ecriture, F_SETFL, O_NONBLOCK);
    enfant.entree = in.ecriture;
    enfant.sortie = out.lecture;
    enfant.erreurs = err.lecture;
    return enfant;
}

// True when the process sleeps in read(2) on its descriptor 0. A process that has just been
// handed data may still show the call while it is runnable, so it must also be asleep.
bool litSonEntree(pid_t pid)
{
    const std::string dossier = "/proc/" + std::to_string(pid);
    std::ifstream stat(dossier + "/stat");
    std::string numeroProcessus;
    std::string nom; // in parentheses; the program's own name holds no blank
    std::string etat;
    stat >> numeroProcessus >> nom >> etat;
    std::ifstream appel(dossier + "/syscall");
    std::string numero;
    std::string descripteur;
    appel >> numero >> descripteur;
    return etat == "S" && numero == "0" && descripteur == "0x0";
}

bool tubeVide(int fd)
{
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 && n == 0;
}

// Appends what fd has to `texte`; closes fd at its end.
void recueillir(int& fd, std::string& texte)
{
    std::array<char, 65536> tampon{};
    const ssize_t n = read(fd, tampon.data(), tampon.size());
    if (n > 0) {
        texte.append(tampon.data(), static_cast<std::size_t>(n));
    } else {
        fermer(fd);
    }
}

// One run: the request, the program, what is still to be written and what came back.
struct Session {
    const Demande& demande;
    Enfant enfant;
    std::string_view aEcrire;
    bool suiteEcrite = false;
    Resultat resultat;
};

// Once the input so far is written, closes stdin, or, when it is to stay open, waits until
// the program blocks on it and then writes the follow-up, if any, or closes it.
void suivreEntree(Session& s)
{
    if (s.enfant.entree < 0 || !s.aEcrire.empty()) {
        return;
    }
    if (!s.demande.garderOuverte) {
        fermer(s.enfant.entree);
    } else if (tubeVide(s.enfant.entree) && litSonEntree(s.enfant.pid)) {
        s.resultat.attendait = true;
        if (!s.suiteEcrite && !s.demande.apresAttente.empty()) {
            s.aEcrire = s.demande.apresAttente;
            s.suiteEcrite = true;
        } else {
            fermer(s.enfant.entree);
        }
    }
}

void ecrire(Session& s)
{
    const ssize_t n = write(s.enfant.entree, s.aEcrire.data(), s.aEcrire.size());
    if (n > 0) {
        s.aEcrire.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN) {
        s.aEcrire = {}; // the program closed its input: what is left is not read
        fermer(s.enfant.entree);
    }
}

} // namespace

std::vector<std::string> commandeLancee(const std::string& programme)
{
    std::vector<std::string> commande;
    if (const char* lanceur = std::getenv("SUPPRESSION_LANCEUR")) {
        std::istringstream mots(lanceur);
        for (std::string mot; mots >> mot;) {
            commande.push_back(mot);
        }
    }
    commande.push_back(programme);
    return commande;
}

Resultat executer(const Demande& demande)
{
    // A program that ends before reading all of its input must not kill the test.
    signal(SIGPIPE, SIG_IGN);
    Session session{demande, lancer(demande), demande.entree, false, {}};
    Enfant& enfant = session.enfant;

    const auto limite = std::chrono::steady_clock::now() + delaiMaximal;
    while (enfant.sortie >= 0 || enfant.erreurs >= 0) {
        suivreEntree(session);
        std::array<pollfd, 3> fds{{{enfant.sortie, POLLIN, 0},
                                   {enfant.erreurs, POLLIN, 0},
                                   {session.aEcrire.empty() ? -1 : enfant.entree, POLLOUT, 0}}};
        // A short timeout: the input side is watched by looking at the process, not by poll.
        if (poll(fds.data(), fds.size(), 5) < 0 && errno != EINTR) {
            echouer("poll");
        }
        if (fds[2].revents != 0) {
            ecrire(session);
        }
        if (fds[0].revents != 0) {
            recueillir(enfant.sortie, session.resultat.sortie);
        }
        if (fds[1].revents != 0) {
            recueillir(enfant.erreurs, session.resultat.erreurs);
        }
        if (std::chrono::steady_clock::now() > limite) {
            kill(enfant.pid, SIGKILL);
            break;
        }
    }
    fermer(enfant.entree);
    fermer(enfant.sortie);
    fermer(enfant.erreurs);

    int etat = 0;
    waitpid(enfant.pid, &etat, 0);
    session.resultat.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    return session.resultat;
}
