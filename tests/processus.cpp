#include "processus.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A program that has neither ended nor asked for input by then is taken to be stuck.
constexpr auto delaiMaximal = 120s;

[[noreturn]] void echouer(const std::string& quoi)
{
    throw std::runtime_error(quoi + ": " + std::strerror(errno));
}

struct Tube {
    int lecture = -1;
    int ecriture = -1;
};

Tube ouvrirTube()
{
    int fd[2];
    if (pipe2(fd, O_CLOEXEC) != 0) {
        echouer("pipe2");
    }
    return {fd[0], fd[1]};
}

void fermer(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// True when the process is blocked in read(2) on its descriptor 0.
bool litSonEntree(pid_t pid)
{
    std::ifstream appel("/proc/" + std::to_string(pid) + "/syscall");
    std::string numero;
    std::string descripteur;
    appel >> numero >> descripteur;
    return numero == "0" && descripteur == "0x0";
}

std::size_t enAttenteDansLeTube(int fd)
{
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? static_cast<std::size_t>(n) : 0;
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

    Tube in = ouvrirTube();
    Tube out = ouvrirTube();
    Tube err = ouvrirTube();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.lecture, 0);
    posix_spawn_file_actions_adddup2(&actions, out.ecriture, 1);
    posix_spawn_file_actions_adddup2(&actions, err.ecriture, 2);

    std::vector<char*> argv;
    for (const auto& mot : demande.commande) {
        argv.push_back(const_cast<char*>(mot.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        envp.push_back(*e);
    }
    for (const auto& e : demande.environnement) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int erreur = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    fermer(in.lecture);
    fermer(out.ecriture);
    fermer(err.ecriture);
    if (erreur != 0) {
        errno = erreur;
        echouer("posix_spawnp " + demande.commande.front());
    }
    fcntl(in.ecriture, F_SETFL, O_NONBLOCK);

    Resultat resultat;
    std::string_view aEcrire = demande.entree;
    bool suiteEcrite = false;
    const auto limite = std::chrono::steady_clock::now() + delaiMaximal;
    char tampon[65536];
    while (out.lecture >= 0 || err.lecture >= 0) {
        if (in.ecriture >= 0 && aEcrire.empty()) {
            if (!demande.garderOuverte) {
                fermer(in.ecriture);
            } else if (enAttenteDansLeTube(in.ecriture) == 0 && litSonEntree(pid)) {
                resultat.attendait = true;
                if (!suiteEcrite && !demande.apresAttente.empty()) {
                    aEcrire = demande.apresAttente;
                    suiteEcrite = true;
                } else {
                    fermer(in.ecriture);
                }
            }
        }
        pollfd fds[3] = {{out.lecture, POLLIN, 0}, {err.lecture, POLLIN, 0}, {-1, POLLOUT, 0}};
        if (!aEcrire.empty()) {
            fds[2].fd = in.ecriture;
        }
        // A short timeout: the input side is watched by looking at the process, not by poll.
        if (poll(fds, 3, 5) < 0 && errno != EINTR) {
            echouer("poll");
        }
        if (fds[2].revents != 0) {
            const ssize_t n = write(in.ecriture, aEcrire.data(), aEcrire.size());
            if (n > 0) {
                aEcrire.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN) {
                aEcrire = {}; // the program closed its input: what is left is not read
                fermer(in.ecriture);
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            int& fd = i == 0 ? out.lecture : err.lecture;
            std::string& texte = i == 0 ? resultat.sortie : resultat.erreurs;
            const ssize_t n = read(fd, tampon, sizeof tampon);
            if (n > 0) {
                texte.append(tampon, static_cast<std::size_t>(n));
            } else {
                fermer(fd);
            }
        }
        if (std::chrono::steady_clock::now() > limite) {
            kill(pid, SIGKILL);
            break;
        }
    }
    fermer(in.ecriture);
    fermer(out.lecture);
    fermer(err.lecture);

    int etat = 0;
    waitpid(pid, &etat, 0);
    resultat.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    return resultat;
}
