// Running programs on a POSIX system: posix_spawn, pipes and poll, /proc to see a process
// sleep in its read, and forkpty for a terminal.
#include "processus.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#if __has_include(<pty.h>)
#include <pty.h> // forkpty on Linux
#else
#include <util.h> // forkpty on macOS and the BSDs
#endif
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ; // NOLINT: the process's environment, which not every unistd.h declares

namespace {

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

// A descriptor that the program must not inherit beyond the one it is given as 0, 1 or 2.
void garderPourSoi(int fd)
{
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
        echouer("fcntl");
    }
}

struct Tube {
    int lecture = -1;
    int ecriture = -1;
};

Tube ouvrirTube()
{
    std::array<int, 2> fd{};
    if (pipe(fd.data()) != 0) {
        echouer("pipe");
    }
    garderPourSoi(fd[0]);
    garderPourSoi(fd[1]);
    return {fd[0], fd[1]};
}

int ouvrir(const std::string& chemin, int mode)
{
    const int fd = open(chemin.c_str(), mode | O_CLOEXEC); // NOLINT: open is variadic
    if (fd < 0) {
        echouer("open " + chemin);
    }
    return fd;
}

// The running program and our ends of its standard streams.
struct Enfant {
    pid_t pid = 0;
    int entree = -1;  // the pipe to its input, when it has one
    int sortie = -1;  // the pipe from its output, when it has one
    int erreurs = -1; // the pipe from its error output
    int fichier = -1; // the file given as its input, to see afterwards what it left unread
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

// The words as exec wants them: pointers into `mots`, then a null one.
std::vector<char*> pointeursDe(std::vector<std::string>& mots)
{
    std::vector<char*> argv;
    argv.reserve(mots.size() + 1);
    for (auto& mot : mots) {
        argv.push_back(mot.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Gives the program `fd` as its descriptor `cible`, or no such descriptor when fd is -1.
void brancher(posix_spawn_file_actions_t& actions, int fd, int cible)
{
    if (fd < 0) {
        posix_spawn_file_actions_addclose(&actions, cible);
    } else {
        posix_spawn_file_actions_adddup2(&actions, fd, cible);
    }
}

Enfant lancer(const Demande& demande)
{
    Enfant enfant;
    Tube in;
    int source = -1;
    if (demande.source == Entree::Tube || demande.source == Entree::TubeNonBloquant) {
        in = ouvrirTube();
        source = in.lecture;
    }
    if (demande.source == Entree::TubeNonBloquant) {
        // The flag belongs to the program's end alone; ours is written here, before it starts.
        fcntl(in.lecture, F_SETFL, O_NONBLOCK);
        if (write(in.ecriture, demande.entree.data(), demande.entree.size()) !=
            static_cast<ssize_t>(demande.entree.size())) {
            echouer("write");
        }
    } else if (demande.source == Entree::Fichier) {
        enfant.fichier = ouvrir(demande.fichier, demande.lectureEcriture ? O_RDWR : O_RDONLY);
        source = enfant.fichier;
    }
    Tube out;
    int destination = -1;
    if (demande.destination == Sortie::Fichier) {
        destination = ouvrir(demande.fichier, demande.lectureEcriture ? O_RDWR : O_WRONLY);
    } else if (demande.destination != Sortie::Fermee) {
        out = ouvrirTube();
        destination = out.ecriture;
    }
    if (demande.destination == Sortie::TubeNonBloquant) {
        // The flag belongs to the program's end alone.
        fcntl(out.ecriture, F_SETFL, O_NONBLOCK);
    }
    Tube err = ouvrirTube();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    brancher(actions, source, STDIN_FILENO);
    brancher(actions, destination, STDOUT_FILENO);
    brancher(actions, err.ecriture, STDERR_FILENO);

    // This process ignores SIGPIPE, and an ignored signal stays ignored across exec: the
    // program gets the default action back unless it is to start with the signal ignored.
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    sigset_t signaux;
    sigemptyset(&signaux);
    if (!demande.ignorerSigpipe) {
        sigaddset(&signaux, SIGPIPE);
    }
    posix_spawnattr_setsigdefault(&attributs, &signaux);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> mots = demande.commande;
    std::vector<char*> argv = pointeursDe(mots);
    std::vector<std::string> ajouts = demande.environnement;
    std::vector<char*> envp = environnement(ajouts);

    // The limit on the files that the program writes, and SIGXFSZ ignored, are this process's
    // own for the moment of the start, which the program inherits.
    rlimit limiteAvant{};
    getrlimit(RLIMIT_FSIZE, &limiteAvant);
    void (*sigxfszAvant)(int) = SIG_DFL;
    if (demande.limiteFichier > 0) {
        rlimit limite = limiteAvant;
        limite.rlim_cur = static_cast<rlim_t>(demande.limiteFichier);
        setrlimit(RLIMIT_FSIZE, &limite);
        sigxfszAvant = signal(SIGXFSZ, SIG_IGN);
    }
    const int erreur =
        posix_spawnp(&enfant.pid, argv.front(), &actions, &attributs, argv.data(), envp.data());
    if (demande.limiteFichier > 0) {
        setrlimit(RLIMIT_FSIZE, &limiteAvant);
        signal(SIGXFSZ, sigxfszAvant);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributs);
    fermer(in.lecture);
    fermer(out.ecriture);
    fermer(err.ecriture);
    if (demande.destination == Sortie::Fichier) {
        fermer(destination);
    }
    if (demande.destination == Sortie::Abandonnee) {
        fermer(out.lecture);
    }
    if (erreur != 0) {
        errno = erreur;
        echouer("posix_spawnp " + mots.front());
    }
    if (in.ecriture >= 0) {
        fcntl(in.ecriture, F_SETFL, O_NONBLOCK);
    }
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
// The number of the signal named `nom`, among those that the tests send; 0 for no signal.
int numeroDuSignal(const std::string& nom)
{
    if (nom == "SIGHUP") {
        return SIGHUP;
    }
    if (nom == "SIGUSR1") {
        return SIGUSR1;
    }
    return nom.empty() ? 0 : SIGKILL;
}

struct Session {
    const Demande& demande;
    Enfant enfant;
    std::string_view aEcrire;
    bool suiteEcrite = false;
    Resultat resultat;
};

// Once the input so far is written, closes stdin, or writes it once more when it has no end,
// or, when it is to stay open, waits until the program blocks on it and then writes the
// follow-up, if any, or closes it.
void suivreEntree(Session& s)
{
    if (s.enfant.entree < 0 || !s.aEcrire.empty() || s.demande.source == Entree::TubeNonBloquant) {
        return;
    }
    if (s.demande.sansFin) {
        s.aEcrire = s.demande.entree;
    } else if (!s.demande.garderOuverte) {
        fermer(s.enfant.entree);
    } else if (tubeVide(s.enfant.entree) && litSonEntree(s.enfant.pid)) {
        s.resultat.attendait = true;
        if (!s.demande.signalEnAttente.empty()) {
            if (!s.suiteEcrite) {
                kill(s.enfant.pid, numeroDuSignal(s.demande.signalEnAttente));
                s.suiteEcrite = true;
            }
        } else if (!s.suiteEcrite && !s.demande.apresAttente.empty()) {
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

// What is left of the file from the offset that the program shares with us.
std::string resteDuFichier(int fd)
{
    std::string reste;
    std::array<char, 4096> tampon{};
    for (ssize_t n = 0; (n = read(fd, tampon.data(), tampon.size())) > 0;) {
        reste.append(tampon.data(), static_cast<std::size_t>(n));
    }
    return reste;
}

// Descriptors 0, 1 and 2 of this process are taken, by /dev/null where they were closed, so
// that no pipe or file opened for the program lands on one of them.
void occuperDescripteursStandard()
{
    int fd = -1;
    do {
        fd = open("/dev/null", O_RDWR); // NOLINT: open is variadic
    } while (fd >= 0 && fd <= STDERR_FILENO);
    if (fd >= 0) {
        close(fd);
    }
}

// The name of the signal that ended a process whose wait status is `etat`; empty when none did.
std::string nomDuSignal(int etat)
{
    if (!WIFSIGNALED(etat)) {
        return {};
    }
    switch (WTERMSIG(etat)) {
    case SIGPIPE:
        return "SIGPIPE";
    case SIGHUP:
        return "SIGHUP";
    case SIGKILL:
        return "SIGKILL";
    case SIGXFSZ:
        return "SIGXFSZ";
    case SIGUSR1:
        return "SIGUSR1";
    default:
        return "signal " + std::to_string(WTERMSIG(etat));
    }
}

} // namespace

std::string finDeLigne()
{
    return "\n";
}

std::string empechement(const Demande& demande)
{
    if ((demande.garderOuverte || demande.sansFin) &&
        !std::filesystem::exists("/proc/self/syscall")) {
        return "seeing whether a program waits for more input needs /proc/PID/syscall, which "
               "this system lacks";
    }
    return {};
}

Resultat executer(const Demande& demande)
{
    // A program that ends before reading all of its input must not kill the test.
    signal(SIGPIPE, SIG_IGN);
    occuperDescripteursStandard();
    const std::string_view aEcrire =
        demande.source == Entree::TubeNonBloquant ? std::string_view{} : demande.entree;
    Session session{demande, lancer(demande), aEcrire, false, {}};
    Enfant& enfant = session.enfant;

    // The program has ended once its error output is closed; its standard output may have
    // been passed to a process of its own, which is not waited for.
    const auto limite = std::chrono::steady_clock::now() + demande.limite;
    while (enfant.erreurs >= 0) {
        suivreEntree(session);
        const bool lireSortie = demande.destination != Sortie::TubeNonBloquant;
        std::array<pollfd, 3> fds{{{lireSortie ? enfant.sortie : -1, POLLIN, 0},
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
    while (enfant.sortie >= 0) {
        recueillir(enfant.sortie, session.resultat.sortie);
    }
    fermer(enfant.entree);
    fermer(enfant.erreurs);

    int etat = 0;
    waitpid(enfant.pid, &etat, 0);
    session.resultat.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    session.resultat.signal = nomDuSignal(etat);
    if (demande.voirNonLu) {
        session.resultat.nonLu = resteDuFichier(enfant.fichier);
    }
    fermer(enfant.fichier);
    return session.resultat;
}

std::string empechementTerminal()
{
    return {};
}

Terminal lancerSurTerminal(const SurTerminal& demande)
{
    std::vector<std::string> mots = demande.commande;
    std::vector<char*> argv = pointeursDe(mots);
    std::vector<std::string> ajouts = demande.environnement;
    std::vector<char*> envp = environnement(ajouts);
    Tube err;
    if (demande.erreursAPart) {
        err = ouvrirTube();
    }
    Terminal terminal;
    const pid_t pid = forkpty(&terminal.maitre, nullptr, nullptr, nullptr);
    if (pid < 0) {
        echouer("forkpty");
    }
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        if (err.ecriture >= 0) {
            dup2(err.ecriture, STDERR_FILENO);
        }
        signal(SIGHUP, demande.ignorerSighup ? SIG_IGN : SIG_DFL);
        environ = envp.data();
        execvp(argv.front(), argv.data());
        _exit(127);
    }
    // Set from our side, before anything is typed: the terminal driver's settings are the
    // same on both sides.
    if (!demande.echo) {
        termios reglages{};
        tcgetattr(terminal.maitre, &reglages);
        reglages.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(terminal.maitre, TCSANOW, &reglages);
    }
    fermer(err.ecriture);
    terminal.erreurs = err.lecture;
    terminal.pid = pid;
    return terminal;
}

bool lireTerminal(Terminal& terminal, std::string& ecran, std::chrono::milliseconds attente)
{
    pollfd fd{terminal.maitre, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(attente.count())) <= 0) {
        return true;
    }
    std::array<char, 4096> tampon{};
    const ssize_t n = read(terminal.maitre, tampon.data(), tampon.size());
    if (n <= 0) {
        return false; // EIO: the program has ended and the terminal is closed
    }
    ecran.append(tampon.data(), static_cast<std::size_t>(n));
    return true;
}

bool taper(const Terminal& terminal, const std::string& touches)
{
    return write(terminal.maitre, touches.data(), touches.size()) ==
           static_cast<ssize_t>(touches.size());
}

bool attendUneReponse(const Terminal& terminal)
{
    return litSonEntree(static_cast<pid_t>(terminal.pid));
}

void raccrocher(Terminal& terminal)
{
    fermer(terminal.maitre);
}

int finDuProgramme(Terminal& terminal, std::chrono::seconds patience, std::string* signal)
{
    int etat = 0;
    const auto pid = static_cast<pid_t>(terminal.pid);
    const auto limite = std::chrono::steady_clock::now() + patience;
    while (waitpid(pid, &etat, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limite) {
            kill(pid, SIGKILL);
            waitpid(pid, &etat, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    terminal.pid = -1;
    fermer(terminal.maitre);
    if (signal != nullptr) {
        *signal = nomDuSignal(etat);
    }
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

std::string erreursDuProgramme(Terminal& terminal)
{
    std::string erreurs;
    while (terminal.erreurs >= 0) {
        recueillir(terminal.erreurs, erreurs);
    }
    return erreurs;
}
