// Running programs on Windows: CreateProcess, with standard input read from a temporary file
// and both outputs written to temporary files. What needs more than that is refused, with the
// reason.
#include "processus.hpp"

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

#include <windows.h>

namespace {

[[noreturn]] void echouer(const std::string& quoi)
{
    throw std::runtime_error(quoi + ": error " + std::to_string(GetLastError()));
}

// A temporary file that the program inherits and that goes away once closed.
HANDLE fichierTemporaire()
{
    std::array<char, MAX_PATH + 1> dossier{};
    std::array<char, MAX_PATH + 1> chemin{};
    if (GetTempPathA(static_cast<DWORD>(dossier.size()), dossier.data()) == 0 ||
        GetTempFileNameA(dossier.data(), "sup", 0, chemin.data()) == 0) {
        echouer("GetTempFileName");
    }
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE fichier = CreateFileA(chemin.data(),
                                 GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 &heritable,
                                 CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                 nullptr);
    if (fichier == INVALID_HANDLE_VALUE) {
        echouer("CreateFile");
    }
    return fichier;
}

void ecrireTout(HANDLE fichier, const std::string& texte)
{
    DWORD ecrits = 0;
    if (!texte.empty() &&
        WriteFile(fichier, texte.data(), static_cast<DWORD>(texte.size()), &ecrits, nullptr) == 0) {
        echouer("WriteFile");
    }
    SetFilePointer(fichier, 0, nullptr, FILE_BEGIN);
}

std::string lireTout(HANDLE fichier)
{
    SetFilePointer(fichier, 0, nullptr, FILE_BEGIN);
    std::string texte;
    std::array<char, 65536> tampon{};
    DWORD lus = 0;
    while (ReadFile(fichier, tampon.data(), static_cast<DWORD>(tampon.size()), &lus, nullptr) !=
               0 &&
           lus > 0) {
        texte.append(tampon.data(), lus);
    }
    return texte;
}

// A path from a build on another system run under wine, such as /work/build/x.exe, names a
// file of the host's root, which wine shows as drive Z:.
std::string cheminWindows(const std::string& chemin)
{
    return chemin.starts_with('/') ? "Z:" + chemin : chemin;
}

// One argument quoted as the C runtime splits a command line: backslashes are literal unless
// they come before a quote.
std::string entreGuillemets(const std::string& mot)
{
    std::string cite = "\"";
    std::size_t barres = 0;
    for (char c : mot) {
        if (c == '\\') {
            ++barres;
            continue;
        }
        cite.append(c == '"' ? 2 * barres + 1 : barres, '\\');
        barres = 0;
        cite.push_back(c);
    }
    cite.append(2 * barres, '\\');
    cite.push_back('"');
    return cite;
}

// The current environment block with `ajouts` after it.
std::string environnement(const std::vector<std::string>& ajouts)
{
    std::string bloc;
    char* courant = GetEnvironmentStringsA();
    for (const char* e = courant; *e != '\0'; e += std::char_traits<char>::length(e) + 1) {
        bloc.append(e).push_back('\0');
    }
    FreeEnvironmentStringsA(courant);
    for (const auto& e : ajouts) {
        bloc.append(e).push_back('\0');
    }
    bloc.push_back('\0');
    return bloc;
}

// Starts the command line with the given environment and standard handles. Under wine, a new
// process now and then dies while wine is still setting it up, before any of the program's
// own code has run, and CreateProcess then fails with ERROR_INTERNAL_ERROR. The program has
// not run at all then, so that failure is tried again a few times; any other is reported.
PROCESS_INFORMATION lancer(std::string& ligne, std::string& env, STARTUPINFOA& demarrage)
{
    constexpr int essais = 5;
    for (int essai = 1;; ++essai) {
        SetFilePointer(demarrage.hStdInput, 0, nullptr, FILE_BEGIN);
        PROCESS_INFORMATION processus{};
        if (CreateProcessA(nullptr,
                           ligne.data(),
                           nullptr,
                           nullptr,
                           TRUE,
                           0,
                           env.data(),
                           nullptr,
                           &demarrage,
                           &processus) != 0) {
            return processus;
        }
        if (GetLastError() != ERROR_INTERNAL_ERROR || essai == essais) {
            echouer("CreateProcess " + ligne);
        }
    }
}

} // namespace

std::string finDeLigne()
{
    return "\r\n";
}

std::string empechement(const Demande& demande)
{
    if (demande.garderOuverte || demande.sansFin) {
        return "seeing whether a program waits for more input needs /proc, which Windows lacks";
    }
    if (demande.voirNonLu) {
        return "the C runtime of Windows keeps at exit what it has buffered of a file, so what "
               "a program leaves unread cannot be seen";
    }
    if (demande.source != Entree::Tube || demande.destination != Sortie::Tube ||
        demande.ignorerSigpipe) {
        return "closed standard streams, a directory as input, non-blocking pipes, devices "
               "such as /dev/full and SIGPIPE are POSIX's";
    }
    return {};
}

Resultat executer(const Demande& demande)
{
    const std::string raison = empechement(demande);
    if (!raison.empty()) {
        throw std::logic_error(raison);
    }
    HANDLE entree = fichierTemporaire();
    HANDLE sortie = fichierTemporaire();
    HANDLE erreurs = fichierTemporaire();
    ecrireTout(entree, demande.entree);

    std::string ligne;
    for (const auto& mot : demande.commande) {
        if (!ligne.empty()) {
            ligne.push_back(' ');
        }
        ligne.append(entreGuillemets(cheminWindows(mot)));
    }
    std::string env = environnement(demande.environnement);
    STARTUPINFOA demarrage{};
    demarrage.cb = sizeof(demarrage);
    demarrage.dwFlags = STARTF_USESTDHANDLES;
    demarrage.hStdInput = entree;
    demarrage.hStdOutput = sortie;
    demarrage.hStdError = erreurs;
    PROCESS_INFORMATION processus = lancer(ligne, env, demarrage);
    CloseHandle(processus.hThread);

    Resultat resultat;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(demande.limite);
    DWORD statut = 0;
    if (WaitForSingleObject(processus.hProcess, static_cast<DWORD>(ms.count())) != WAIT_OBJECT_0) {
        TerminateProcess(processus.hProcess, 1);
        WaitForSingleObject(processus.hProcess, INFINITE);
    } else if (GetExitCodeProcess(processus.hProcess, &statut) != 0) {
        resultat.statut = static_cast<int>(statut);
    }
    CloseHandle(processus.hProcess);
    resultat.sortie = lireTout(sortie);
    resultat.erreurs = lireTout(erreurs);
    CloseHandle(entree);
    CloseHandle(sortie);
    CloseHandle(erreurs);
    return resultat;
}

std::string empechementTerminal()
{
    return "Windows has no POSIX pseudo-terminal (forkpty) with its terminal driver";
}

Terminal lancerSurTerminal(const SurTerminal& /*demande*/)
{
    throw std::logic_error(empechementTerminal());
}

bool lireTerminal(Terminal& /*terminal*/,
                  std::string& /*ecran*/,
                  std::chrono::milliseconds /*attente*/)
{
    return false;
}

bool taper(const Terminal& /*terminal*/, const std::string& /*touches*/)
{
    return false;
}

bool attendUneReponse(const Terminal& /*terminal*/)
{
    return false;
}

void raccrocher(Terminal& /*terminal*/) {}

int finDuProgramme(Terminal& /*terminal*/,
                   std::chrono::seconds /*patience*/,
                   std::string* /*signal*/)
{
    return -1;
}

std::string erreursDuProgramme(Terminal& /*terminal*/)
{
    return {};
}
