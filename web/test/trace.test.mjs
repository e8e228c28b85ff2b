// The proof of the step view: the traced twin of the shipped program (build-web/trace) runs
// the dialogues through the same platform layer as the page, and what its real memory
// accesses show must be the page's replay and model, answer by answer (banc/preuve.mjs). Its
// bytes must be the plain build's. modele.test.mjs makes the same proof on a recorded trace,
// with nothing built.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { executerSur } from '../banc/executer.mjs';
import { creerTrace, lirePas } from '../banc/memoire.mjs';
import { prouver } from '../banc/preuve.mjs';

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

describe('the steps read from the compiled program\'s memory', { skip: manque }, () => {
    test('equal the replay\'s, answer by answer, on the whole dialogue table', async () => {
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
            reponses += prouver({ nom, sortie: simple.sortie, evenements: t.evenements, sites });
        }
        assert.ok(reponses >= 30, `only ${reponses} answers were compared`);
    });
});

// The reader's own checks: handed a real trace made to break one of its facts, it must refuse
// it, naming the fact, rather than read wrong steps from it.
describe('the reader of the twin\'s memory', { skip: manque }, () => {
    test('refuses a trace that breaks any of the facts it relies on, naming the fact', async () => {
        const sites = JSON.parse(fs.readFileSync(path.join(trace, 'sites.json'), 'utf8'));
        const jumeau = fs.readFileSync(path.join(trace, 'suppression.wasm'));
        const t = creerTrace();
        await executerSur(site, '7 3\n', { wasm: jumeau, importations: t.importations });
        const vrai = t.evenements;
        assert.equal(lirePas(vrai, sites).removals.length, 2, 'the real trace is read');

        const nomDe = (e) => sites[e.site] ?? '';
        const estAfficher = (e) => nomDe(e).startsWith('afficher(');
        const premierAfficher = vrai.findIndex(estAfficher);
        // The blocks, as main first stores them: the address of each value 3, 7 and 8.
        const debut = vrai.slice(0, premierAfficher).filter((e) => e.genre === 'S');
        const blocDe = (v) => debut.find((e) => e.valeur === v && debut.some((f) => f.adresse === e.adresse + 4))?.adresse;
        const [b3, b7, b8] = [3, 7, 8].map(blocDe);
        assert.ok(b3 !== undefined && b7 !== undefined && b8 !== undefined, 'the blocks are found in the real trace');
        const slot = debut.find((e) => e.valeur === b3 && ![b3, b7, b8].some((b) => e.adresse >= b && e.adresse < b + 12)).adresse;
        // Swaps two blocks' places in the whole trace, their addresses and the pointers to them.
        const echanger = (a, b) => {
            const ailleurs = (x) => (x >= a && x < a + 12 ? x - a + b : x >= b && x < b + 12 ? x - b + a : x);
            const pointeur = (x) => (x === a ? b : x === b ? a : x);
            return vrai.map((e) => ({ ...e, adresse: ailleurs(e.adresse), valeur: pointeur(e.valeur) }));
        };
        const renomme = (filtre, nouveau) => Object.fromEntries(Object.entries(sites).map(([k, v]) => [k, filtre(v) ? nouveau : v]));

        const cas = [
            ['fact 5, no LTO', vrai, renomme((n) => n.startsWith('afficher('), 'main')],
            ["fact 4, the allocator's names", vrai, renomme((n) => n === 'dlfree' || n === 'free', 'dlfree_inline')],
            ['fact 5, no LTO', vrai.filter((e) => !estAfficher(e)), sites],
            // The fields at other offsets: precedent at 8, suivant at 4.
            ["facts 1 and 2, the field offsets and main's first stores",
                vrai.map((e, i) => (i < premierAfficher && e.genre === 'S' && [b3, b7, b8].some((b) => e.adresse === b + 4 || e.adresse === b + 8)
                    ? { ...e, adresse: [b3, b7, b8].some((b) => e.adresse === b + 4) ? e.adresse + 4 : e.adresse - 4 } : e)), sites],
            // tete kept in a register: no slot stored with the block of 3.
            ['fact 3, tete in memory', vrai.filter((e) => e.adresse !== slot), sites],
            // afficher reads a block before tete's slot.
            ['fact 3, tete in memory', (() => {
                const copie = [...vrai];
                copie.splice(premierAfficher, 0, { ...vrai[premierAfficher], genre: 'L', adresse: b7, octets: 4, valeur: 7 });
                return copie;
            })(), sites],
            // The allocator gives 3 a block above 7's.
            ['fact 6, the ranks of allocation', echanger(b3, b8), sites],
        ];
        for (const [fait, evenements, noms] of cas) {
            assert.throws(() => lirePas(evenements, noms), (erreur) => erreur.message.includes(`relies on ${fait},`), fait);
        }
    });
});

