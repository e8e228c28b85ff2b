#!/usr/bin/env node
// Runs the web build of the program under node, on this process's standard input, output and
// error, through the same platform layer as the page, and exits with the program's status:
//
//   printf '7 3 x' | node web/cli.mjs build-web/site
//
// Standard input is read as the native program reads it, one blocking read at a time, so that
// a program waiting for its answer sleeps in read(2) like the native one.
import fs from 'node:fs';
import path from 'node:path';
import tty from 'node:tty';
import { pathToFileURL } from 'node:url';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const { default: creerModule } = await import(pathToFileURL(path.join(site, 'suppression.js')).href);
const { executer } = await import(pathToFileURL(path.join(site, 'programme.mjs')).href);

// node opens /dev/null, for reading and writing, on each of the descriptors 0, 1 and 2 that
// it finds closed when it starts. Where /proc tells how a descriptor was opened, such a
// descriptor is taken for the closed one that it stands for, as the native program finds it:
// a shell's redirection opens /dev/null for reading or for writing, not both.
function fermeAuDepart(fd) {
    try {
        const drapeaux = /^flags:\s*([0-7]+)$/m.exec(fs.readFileSync(`/proc/self/fdinfo/${fd}`, 'utf8'));
        const O_ACCMODE = 3;
        const O_RDWR = 2;
        const etat = fs.fstatSync(fd);
        return (
            drapeaux !== null &&
            (parseInt(drapeaux[1], 8) & O_ACCMODE) === O_RDWR &&
            etat.isCharacterDevice() &&
            etat.rdev === fs.statSync('/dev/null').rdev
        );
    } catch {
        return false;
    }
}
const fermes = new Set([0, 1].filter(fermeAuDepart));
const fermeture = () => Object.assign(new Error('closed descriptor'), { code: 'EBADF' });

function lire(taille) {
    if (fermes.has(0)) {
        throw fermeture();
    }
    const octets = Buffer.alloc(taille);
    return octets.subarray(0, fs.readSync(0, octets, 0, taille, null));
}

function ecrire(fd, octets) {
    if (fermes.has(fd)) {
        throw fermeture();
    }
    for (let fait = 0; fait < octets.length; ) {
        fait += fs.writeSync(fd, octets, fait, octets.length - fait);
    }
}

// node sets SIGHUP back to its default when it starts, even where its parent ignored it. On a
// terminal that hangs up, the program goes on as the native one does with SIGHUP ignored: its
// next write fails, which it reports, and it ends with status 1.
process.on('SIGHUP', () => {});
// At exit, node puts back the settings of each terminal among its standard streams, and
// aborts when it cannot, as on a terminal that has hung up. Nothing here changes those
// settings, so the descriptors of terminals are closed before the exit, which then leaves
// them alone.
const terminaux = [0, 1, 2].filter((fd) => tty.isatty(fd));

process.exitCode = await executer(creerModule, {
    lire,
    ecrire,
    wasmBinary: fs.readFileSync(path.join(site, 'suppression.wasm')),
});
for (const fd of terminaux) {
    fs.closeSync(fd);
}
