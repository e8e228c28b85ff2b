// The reading of the program's output (evenements.mjs), under node: the events that a whole
// dialogue gives, whatever pieces its output comes in, and a display split across pieces, far
// from the last event, still read once and whole. The first two need nothing built: the
// dialogue's output is the native program's, recorded in donnees/dialogue.txt (its input:
// 5 7 1 -3 3 8 x); the last one runs the web build under node.
//
//   node --test web/test/evenements.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { creerLecteur } from '../site/evenements.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const manque = fs.existsSync(path.join(site, 'suppression.js'))
    ? false
    : `no web build in ${site}: build it with emcmake cmake -S . -B build-web && cmake --build build-web -j`;

// What the web build prints for `entree`, run under node as a script runs it.
const sortieDe = (entree) =>
    spawnSync(process.execPath, [path.join(racine, 'web/cli.mjs'), site], { input: entree, encoding: 'latin1' }).stdout;

// The events that the reader gives for `sortie` handed over in pieces of `taille` bytes.
function evenements(sortie, taille) {
    const lus = [];
    const lecteur = creerLecteur((e) => lus.push(e));
    for (let i = 0; i < sortie.length; i += taille) {
        lecteur.recevoir(sortie.slice(i, i + taille));
    }
    return lus;
}

describe('the reading of the output', () => {
    test('gives each display and message once, in order, whatever the pieces', () => {
        const sortie = fs.readFileSync(path.join(racine, 'web/test/donnees/dialogue.txt'), 'latin1');
        const attendus = [
            { type: 'liste', valeurs: [3, 7, 8] },
            { type: 'absente', valeur: 5 },
            { type: 'liste', valeurs: [3, 7, 8] },
            { type: 'reussie', valeur: 7 },
            { type: 'liste', valeurs: [3, 8] },
            { type: 'absente', valeur: 1 },
            { type: 'liste', valeurs: [3, 8] },
            { type: 'absente', valeur: -3 },
            { type: 'liste', valeurs: [3, 8] },
            { type: 'reussie', valeur: 3 },
            { type: 'liste', valeurs: [8] },
            { type: 'reussie', valeur: 8 },
            { type: 'liste', valeurs: [] },
            { type: 'fin' },
        ];
        for (const taille of [sortie.length, 1, 2, 7, 64]) {
            assert.deepEqual(evenements(sortie, taille), attendus, `pieces of ${taille} bytes`);
        }
    });

    test('keeps a display whose start came long after the last event, and reads it once', () => {
        // Thousands of bytes with no whole event (a long run of blanks in a message), then a
        // display cut in two.
        const lus = [];
        const lecteur = creerLecteur((e) => lus.push(e));
        lecteur.recevoir(' \n Suppression reussie de la valeur 7 \n');
        lecteur.recevoir(' '.repeat(10_000));
        lecteur.recevoir("\nL'etat de la liste est :  3 ");
        lecteur.recevoir(' 8 \n');
        lecteur.recevoir('\nQuel element vous voulez supprimer : ');
        lecteur.recevoir('\nQuel element vous voulez supprimer : ');
        assert.deepEqual(lus, [{ type: 'reussie', valeur: 7 }, { type: 'liste', valeurs: [3, 8] }]);
    });

    test('of 2,000 answers gives 2,001 displays and 2,000 messages', { skip: manque }, () => {
        const sortie = sortieDe('5\n'.repeat(2000));
        const lus = evenements(sortie, 4096);
        assert.equal(lus.filter((e) => e.type === 'liste').length, 2001);
        assert.equal(lus.filter((e) => e.type === 'absente').length, 2000);
        assert.deepEqual(lus.at(-1), { type: 'fin' });
    });
});
