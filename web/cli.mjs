#!/usr/bin/env node
// Runs the web build of the program under node, on this process's standard input, output and
// error, through the same platform layer as the page, and exits with the program's status:
//
//   printf '7 3 x' | node web/cli.mjs build-web/site
//
// Standard input is read as the native program reads it, one blocking read at a time, so that
// a program waiting for its answer sleeps in read(2) like the native one.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import tty from 'node:tty';
import { pathToFileURL } from 'node:url';
// The runner is the page's own, from its sources.
import { executer } from './site/programme.mjs';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const { default: creerModule } = await import(pathToFileURL(path.join(site, 'suppression.js')).href);

// node opens /dev/null on each of the descriptors 0, 1 and 2 that it finds closed when it
// starts, for reading and writing, as a script's `<>/dev/null` or Python's
// subprocess.DEVNULL opens it: nothing tells the two apart, so such a descriptor is taken as
// /dev/null, the common case, where the native program would find it closed.

// The errno names of Linux that node has no name for (it gives them the code UNKNOWN), by
// their number on Linux: those that a read or a write can fail with, and the rest of them.
const nomsLinux = {
    15: 'ENOTBLK', 44: 'ECHRNG', 45: 'EL2NSYNC', 46: 'EL3HLT', 47: 'EL3RST', 48: 'ELNRNG',
    49: 'EUNATCH', 50: 'ENOCSI', 51: 'EL2HLT', 52: 'EBADE', 53: 'EBADR', 54: 'EXFULL',
    55: 'ENOANO', 56: 'EBADRQC', 57: 'EBADSLT', 59: 'EBFONT', 64: 'ENONET', 65: 'ENOPKG',
    66: 'EREMOTE', 68: 'EADV', 69: 'ESRMNT', 70: 'ECOMM', 73: 'EDOTDOT', 76: 'ENOTUNIQ',
    77: 'EBADFD', 78: 'EREMCHG', 79: 'ELIBACC', 80: 'ELIBBAD', 81: 'ELIBSCN', 82: 'ELIBMAX',
    83: 'ELIBEXEC', 85: 'ERESTART', 86: 'ESTRPIPE', 87: 'EUSERS', 94: 'ESOCKTNOSUPPORT',
    96: 'EPFNOSUPPORT', 108: 'ESHUTDOWN', 109: 'ETOOMANYREFS', 112: 'EHOSTDOWN', 117: 'EUCLEAN',
    118: 'ENOTNAM', 119: 'ENAVAIL', 120: 'EISNAM', 121: 'EREMOTEIO', 123: 'ENOMEDIUM',
    124: 'EMEDIUMTYPE', 126: 'ENOKEY', 127: 'EKEYEXPIRED', 128: 'EKEYREVOKED',
    129: 'EKEYREJECTED', 130: 'EOWNERDEAD', 131: 'ENOTRECOVERABLE', 132: 'ERFKILL',
    133: 'EHWPOISON',
};
const nomsDeNode = Object.fromEntries(Object.entries(os.constants.errno).map(([nom, n]) => [n, nom]));

// The error of a failed call, with its errno's name in `code`, which the platform layer turns
// into the web build's own number: node's name where it has one, otherwise the name of the
// number that the system gave.
function nommee(erreur) {
    if (erreur && !(erreur.code in os.constants.errno) && typeof erreur.errno === 'number') {
        const numero = -erreur.errno;
        const nom = nomsDeNode[numero] ?? (process.platform === 'linux' ? nomsLinux[numero] : undefined);
        if (nom !== undefined) {
            erreur.code = nom;
        }
    }
    return erreur;
}

function lire(taille) {
    const octets = Buffer.alloc(taille);
    try {
        return octets.subarray(0, fs.readSync(0, octets, 0, taille, null));
    } catch (erreur) {
        throw nommee(erreur);
    }
}

function ecrire(fd, octets) {
    try {
        for (let fait = 0; fait < octets.length; ) {
            fait += fs.writeSync(fd, octets, fait, octets.length - fait);
        }
    } catch (erreur) {
        throw nommee(erreur);
    }
}

const terminaux = [0, 1, 2].filter((fd) => tty.isatty(fd));

// node sets SIGHUP back to its default when it starts, even where its parent ignored it. On a
// terminal that hangs up, the program goes on as the native one does with SIGHUP ignored: its
// next write fails, which it reports, and it ends with status 1. Off a terminal, nothing hangs
// up: a SIGHUP sent there ends the runner, as it ends the native program.
if (terminaux.length > 0) {
    process.on('SIGHUP', () => {});
}
// node starts its debugger, and opens a port for it, on SIGUSR1. A listener takes the signal
// from the debugger, and once no listener is left the signal is back at its default, at which
// it ends the runner as it ends the native program.
const sansDebogueur = () => {};
process.on('SIGUSR1', sansDebogueur);
process.removeListener('SIGUSR1', sansDebogueur);

// At exit, node puts back the settings of each terminal among its standard streams, and
// aborts when it cannot, as on a terminal that has hung up. Nothing here changes those
// settings, so the descriptors of terminals are closed before the exit, which then leaves
// them alone.
process.exitCode = await executer(creerModule, {
    lire,
    ecrire,
    estUnTerminal: (fd) => terminaux.includes(fd),
    code: fs.readFileSync(path.join(site, 'suppression.wasm')),
});
for (const fd of terminaux) {
    fs.closeSync(fd);
}
