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
import { pathToFileURL } from 'node:url';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const { default: creerModule } = await import(pathToFileURL(path.join(site, 'suppression.js')).href);
const { executer } = await import(pathToFileURL(path.join(site, 'programme.mjs')).href);

function lire(taille) {
    const octets = Buffer.alloc(taille);
    return octets.subarray(0, fs.readSync(0, octets, 0, taille, null));
}

function ecrire(fd, octets) {
    for (let fait = 0; fait < octets.length; ) {
        fait += fs.writeSync(fd, octets, fait, octets.length - fait);
    }
}

process.exitCode = await executer(creerModule, {
    lire,
    ecrire,
    wasmBinary: fs.readFileSync(path.join(site, 'suppression.wasm')),
});
