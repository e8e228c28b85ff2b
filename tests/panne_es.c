/* A library preloaded into a program (LD_PRELOAD) that makes one chosen write of its standard
 * output, or one chosen read of its standard input, fail, and keeps a journal of those calls.
 * It stands in for strace where strace cannot count the program's calls: the web build's
 * runner is node, whose own threads make calls of their own. It reaches only calls made
 * through the dynamic linker, which is how node makes them; glibc's stdio, inside the C
 * library, is out of its reach, so the native program is traced with strace instead.
 *
 * Read from the environment:
 *   SUPPRESSION_PANNE_ECRITURE=N  the N-th write (write, writev) of descriptor 1 fails
 *   SUPPRESSION_PANNE_LECTURE=N   the N-th read (read, readv) of descriptor 0 fails
 *   SUPPRESSION_PANNE_ERRNO=E     with errno E (a number), EIO when unset
 *   SUPPRESSION_JOURNAL=PATH      one line per such call, much as strace writes it:
 *                                 "write(1, \"bye-bye\", 7) = 7",
 *                                 "read(0, \"\", 4096) = -1 errno 5 (INJECTED)"
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

typedef ssize_t (*appel_rw)(int, void*, size_t);
typedef ssize_t (*appel_v)(int, const struct iovec*, int);

static long nombre(const char* nom)
{
    const char* texte = getenv(nom);
    return texte == NULL ? 0 : strtol(texte, NULL, 10);
}

static void* vrai(const char* nom)
{
    return dlsym(RTLD_NEXT, nom);
}

static int cause(void)
{
    const long e = nombre("SUPPRESSION_PANNE_ERRNO");
    return e > 0 ? (int)e : EIO;
}

/* Appends one line to the journal, with the real write, so that it counts for nothing. A
 * write shows its bytes as strace shows them, a read only its size. */
static void
noter(const char* appel, int fd, const void* octets, size_t taille, ssize_t resultat, int injecte)
{
    static int journal = -2;
    if (journal == -2) {
        const char* chemin = getenv("SUPPRESSION_JOURNAL");
        journal =
            chemin == NULL ? -1 : open(chemin, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    if (journal < 0) {
        return;
    }
    char texte[512] = "";
    size_t n = 0;
    const unsigned char* c = octets;
    for (size_t i = 0; octets != NULL && i < taille && n + 5 < sizeof texte; ++i) {
        if (c[i] == '\n') {
            n += (size_t)snprintf(texte + n, sizeof texte - n, "\\n");
        } else if (c[i] < 0x20 || c[i] >= 0x7f || c[i] == '"' || c[i] == '\\') {
            n += (size_t)snprintf(texte + n, sizeof texte - n, "\\%o", c[i]);
        } else {
            texte[n++] = (char)c[i];
            texte[n] = '\0';
        }
    }
    char ligne[768];
    int longueur;
    if (injecte) {
        longueur = snprintf(ligne,
                            sizeof ligne,
                            "%s(%d, \"%s\", %zu) = -1 errno %d (INJECTED)\n",
                            appel,
                            fd,
                            texte,
                            taille,
                            cause());
    } else {
        longueur = snprintf(
            ligne, sizeof ligne, "%s(%d, \"%s\", %zu) = %zd\n", appel, fd, texte, taille, resultat);
    }
    ssize_t (*ecrire)(int, const void*, size_t) = vrai("write");
    if (longueur > 0 && ecrire(journal, ligne, (size_t)longueur) < 0) {
        return;
    }
}

/* True when this call, on fd, is the one to fail; counts the calls of fd 0 and fd 1. */
static int echoue(int fd, int ecriture)
{
    static long ecritures = 0;
    static long lectures = 0;
    if (ecriture && fd == 1) {
        return ++ecritures == nombre("SUPPRESSION_PANNE_ECRITURE");
    }
    if (!ecriture && fd == 0) {
        return ++lectures == nombre("SUPPRESSION_PANNE_LECTURE");
    }
    return 0;
}

static int suivi(int fd, int ecriture)
{
    return ecriture ? fd == 1 : fd == 0;
}

/* A call of fd's stream made to fail: recorded, errno set to the cause, and -1. */
static ssize_t refuser(const char* appel, int fd, const void* octets, size_t taille)
{
    noter(appel, fd, octets, taille, -1, 1);
    errno = cause();
    return -1;
}

/* A call that went through: recorded when fd is followed, its result and errno handed back. */
static ssize_t
rendre(const char* appel, int fd, int ecriture, const void* octets, size_t taille, ssize_t r)
{
    if (suivi(fd, ecriture)) {
        const int e = errno;
        noter(appel, fd, octets, taille, r, 0);
        errno = e;
    }
    return r;
}

ssize_t write(int fd, const void* octets, size_t taille)
{
    if (echoue(fd, 1)) {
        return refuser("write", fd, octets, taille);
    }
    ssize_t (*appel)(int, const void*, size_t) = vrai("write");
    return rendre("write", fd, 1, octets, taille, appel(fd, octets, taille));
}

static size_t total(const struct iovec* morceaux, int nombreMorceaux)
{
    size_t t = 0;
    for (int i = 0; i < nombreMorceaux; ++i) {
        t += morceaux[i].iov_len;
    }
    return t;
}

ssize_t writev(int fd, const struct iovec* morceaux, int nombreMorceaux)
{
    if (echoue(fd, 1)) {
        return refuser("write", fd, NULL, total(morceaux, nombreMorceaux));
    }
    appel_v appel = (appel_v)vrai("writev");
    const ssize_t r = appel(fd, morceaux, nombreMorceaux);
    return rendre("write", fd, 1, NULL, total(morceaux, nombreMorceaux), r);
}

ssize_t read(int fd, void* octets, size_t taille)
{
    if (echoue(fd, 0)) {
        return refuser("read", fd, NULL, taille);
    }
    appel_rw appel = (appel_rw)vrai("read");
    return rendre("read", fd, 0, NULL, taille, appel(fd, octets, taille));
}

ssize_t readv(int fd, const struct iovec* morceaux, int nombreMorceaux)
{
    if (echoue(fd, 0)) {
        return refuser("read", fd, NULL, total(morceaux, nombreMorceaux));
    }
    appel_v appel = (appel_v)vrai("readv");
    const ssize_t r = appel(fd, morceaux, nombreMorceaux);
    return rendre("read", fd, 0, NULL, total(morceaux, nombreMorceaux), r);
}
