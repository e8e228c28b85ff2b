// The proof of the step view: the traced twin of the shipped program (build-web/trace) runs
// the dialogues through the same platform layer as the page, and the steps read from its real
// memory accesses must be the replay's, answer by answer: the elements visited, the stop and
// its reason, each rewrite in order with its old and new value, and the block released. Its
// bytes must be the plain build's, and each list that afficher read the one printed.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { executerSur } from '../outils/executer.mjs';
import { creerTrace, lirePas, selonLeRejeu } from '../outils/memoire.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const trace = path.resolve(racine, process.env.TRACE ?? 'build-web/trace');
const manque = [
    [fs.existsSync(path.join(site, 'suppression.js')), `no site built in ${site}`],
    [fs.existsSync(path.join(trace, 'sites.json')), `no traced twin in ${trace}`],
].find(([present]) => !present)?.[1] ?? false;

// The dialogue table of the native tests (tests/dialogue_test.cpp), its inputs.
const DIALOGUES = [
    '7\n3\n8\n',
    '8 7 3 9\n',
    '7 3\n',
    '5\n',
    '3 3\n',
    '',
    'abc\n',
    '7abc\n',
    '- 7\n',
    '-\n',
    '+7 0008 -3\n',
    '7-3\n',
    ' \t\r\n\v\f8\r\n',
    '2147483647 -2147483648\n',
    '4294967303\n',
    '2147483648\n',
    '-2147483649\n',
    `${'0'.repeat(3000)}7\n`,
    // Each position once more, and the search to the end and below the head.
    '1 5 9 7 3 8\n',
    '8 3 7\n',
];

// The blocks that the program still holds, with tete: what memory shows of a state, whose p
// is in a register, and what the drawings link.
const vivants = (etat) => ({ tete: etat.tete, blocs: etat.blocs.filter((b) => !b.libere).map(({ bloc, val, precedent, suivant }) => ({ bloc, val, precedent, suivant })) });

describe('the steps read from the compiled program\'s memory', { skip: manque }, () => {
    test('equal the replay\'s, answer by answer, on the whole dialogue table', async () => {
        const { rejouer } = await import(pathToFileURL(path.join(site, 'pas.mjs')).href);
        const { creerLecteur, memoireApres } = await import(pathToFileURL(path.join(site, 'evenements.mjs')).href);
        const { etatApres } = await import(pathToFileURL(path.join(site, 'tas.mjs')).href);
        const sites = JSON.parse(fs.readFileSync(path.join(trace, 'sites.json'), 'utf8'));
        const plain = fs.readFileSync(path.join(site, 'suppression.wasm'));
        const jumeau = fs.readFileSync(path.join(trace, 'suppression.wasm'));
        let reponses = 0;
        for (const entree of DIALOGUES) {
            const nom = JSON.stringify(entree.length > 40 ? `${entree.slice(0, 10)}…` : entree);
            const t = creerTrace();
            const [simple, trace_] = [await executerSur(site, entree, { wasm: plain }), await executerSur(site, entree, { wasm: jumeau, importations: t.importations })];
            assert.equal(trace_.sortie, simple.sortie, `${nom}: the twin prints otherwise`);
            assert.equal(trace_.statut, simple.statut);

            // What the program printed: the lists shown, and each answer's message.
            const listes = [];
            const messages = [];
            creerLecteur((e) => (e.type === 'liste' ? listes.push(e.valeurs) : e.type !== 'fin' && messages.push(e))).recevoir(simple.sortie);
            const lu = lirePas(t.evenements, sites);
            assert.deepEqual(lu.listes, listes, `${nom}: afficher read other lists than it printed`);
            assert.equal(lu.removals.length, messages.length, `${nom}: one removal for each answer`);
            // The memory as the page tracks it, answer after answer: the blocks of the list
            // and their ranks.
            let memoire = memoireApres(null, null, listes[0]);
            for (const [k, message] of messages.entries()) {
                const rejeu = rejouer(listes[k], message.valeur, memoire.numeros);
                const attendu = selonLeRejeu(rejeu.pas);
                const { etats, apres, ...lus } = lu.removals[k];
                const qui = `${nom}, answer ${k + 1} (${message.valeur})`;
                assert.deepEqual(lus, attendu, `${qui}: the memory and the replay differ`);
                assert.equal(lus.libere, message.type === 'reussie' ? message.valeur : null, `${nom}: the block released`);
                // After each store to a field or to tete, the memory is the state that the step
                // view draws at the step that makes it.
                const ecritures = rejeu.pas.filter((pas) => pas.reecrit !== undefined);
                assert.equal(etats.length, ecritures.length, `${qui}: one store for each pointer rewritten`);
                for (const [i, pas] of ecritures.entries()) {
                    assert.deepEqual(vivants(pas.etat), vivants(etats[i]), `${qui}, after the store of ${pas.forme}: the memory and the step's drawing differ`);
                }
                // Once the answer is done, the blocks of the list are linked in memory, both ways,
                // as the main drawing draws them.
                memoire = memoireApres(memoire, message, listes[k + 1]);
                assert.deepEqual(vivants(etatApres(memoire)), vivants(apres), `${qui}: the memory and the drawing after the answer differ`);
                reponses += 1;
            }
        }
        assert.ok(reponses >= 30, `only ${reponses} answers were compared`);
    });
});
