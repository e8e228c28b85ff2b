// The page's model of a removal, from its own sources, with nothing built: the replay of
// supprimerElement's rule (site/pas.mjs) on the cases that matter, the model of the heap after
// an answer (site/tas.mjs), and both against a recorded trace of the compiled program's memory
// (donnees/trace.json, made by banc/enregistrer-trace.mjs), as trace.test.mjs proves them on
// the live twin.
//
//   node --test web/test/modele.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import { FAUTES, pasVerifies, rejouer, rejouerLeCode } from '../site/pas.mjs';
import { atteignables, blocDe, enBlocs, enversEnMots, etatApres, memoireApres, memoireVide, parcours, texteDEtat } from '../site/tas.mjs';
import { CAS_DES_FAUTES, nomDuCas } from '../banc/cas-des-fautes.mjs';
import { lirePas } from '../banc/memoire.mjs';
import { prouver } from '../banc/preuve.mjs';

describe('the replay of a removal', () => {
    // The list, the value removed, whether it is found, the list after, and the steps' forms.
    const CAS = [
        ['an inner element', [3, 7, 8], 7, true, [3, 8],
            ['visite 3', 'egal 3 7 non', 'visite 7', 'superieur 7 7 non', 'egal 7 7 oui', 'lien 8.precedent 7 3', 'lien 3.suivant 7 8', 'libere 7']],
        ['the first: tete moves', [3, 7, 8], 3, true, [7, 8],
            ['visite 3', 'egal 3 3 oui', 'lien 7.precedent 3 null', 'tete 3 7', 'libere 3']],
        ['the last', [3, 7, 8], 8, true, [3, 7],
            ['visite 3', 'egal 3 8 non', 'visite 7', 'superieur 7 8 non', 'egal 7 8 non', 'visite 8', 'superieur 8 8 non', 'egal 8 8 oui', 'lien 7.suivant 8 null', 'libere 8']],
        ['the only one: tete becomes null', [3], 3, true, [],
            ['visite 3', 'egal 3 3 oui', 'tete 3 null', 'libere 3']],
        ['absent, the search stops at the first greater value', [3, 7, 8], 5, false, [3, 7, 8],
            ['visite 3', 'egal 3 5 non', 'visite 7', 'superieur 7 5 oui']],
        ['absent below the head: the head is compared for equality only', [3, 7, 8], 1, false, [3, 7, 8],
            ['visite 3', 'egal 3 1 non', 'visite 7', 'superieur 7 1 oui']],
        ['absent past the end', [3, 7, 8], 9, false, [3, 7, 8],
            ['visite 3', 'egal 3 9 non', 'visite 7', 'superieur 7 9 non', 'egal 7 9 non', 'visite 8', 'superieur 8 9 non', 'egal 8 9 non', 'fin-de-liste']],
        ['out of order: 5 is there, and missed', [3, 9, 5], 5, false, [3, 9, 5],
            ['visite 3', 'egal 3 5 non', 'visite 9', 'superieur 9 5 oui']],
        ['out of order: 3 is not greater than 3', [8, 3], 3, true, [8],
            ['visite 8', 'egal 8 3 non', 'visite 3', 'superieur 3 3 non', 'egal 3 3 oui', 'lien 8.suivant 3 null', 'libere 3']],
        ['the first of two equal neighbours', [3, 7, 7, 8], 7, true, [3, 7, 8],
            ['visite 3', 'egal 3 7 non', 'visite 7', 'superieur 7 7 non', 'egal 7 7 oui', 'lien 7.precedent 7 3', 'lien 3.suivant 7 7', 'libere 7']],
        ['signed 32-bit comparisons, the least value', [-10, -2, 0, 2147483647], -2147483648, false, [-10, -2, 0, 2147483647],
            ['visite -10', 'egal -10 -2147483648 non', 'visite -2', 'superieur -2 -2147483648 oui']],
        ['an empty list: no step', [], 5, false, [], []],
    ];
    for (const [nom, valeurs, x, trouve, apres, formes] of CAS) {
        test(`${nom}: ${valeurs.join(' ') || 'empty'}, ${x}`, () => {
            const rejeu = rejouer(valeurs, x);
            assert.deepEqual(rejeu.pas.map((p) => p.forme), formes);
            assert.equal(rejeu.trouve, trouve);
            assert.deepEqual(rejeu.apres, apres);
        });
    }

    test('draws the list half unlinked between the two rewrites, and p on the block released', () => {
        const { pas } = rejouer([3, 7, 8], 7);
        const lien = pas.find((p) => p.forme === 'lien 8.precedent 7 3');
        assert.deepEqual(lien.etat.blocs.map((b) => [b.precedent, b.suivant]), [[null, 1], [0, 2], [0, null]]);
        assert.equal(texteDEtat(lien.etat, lien),
            'tete pointe sur 3. 3 et 7 sont liés dans les deux sens. 7.suivant pointe sur 8. Après 8, null. 8.precedent pointe déjà sur 3. 3.suivant pointe encore sur 7. p pointe sur 7');
        const libere = pas.at(-1);
        assert.equal(libere.etat.p, 1);
        assert.deepEqual(libere.etat.blocs.map((b) => b.libere), [false, true, false]);
        // Each step is its own state: the ones before are left as they were.
        assert.deepEqual(pas[0].etat.blocs.map((b) => b.libere), [false, false, false]);
    });

    test('marks on each step what it compares, follows, rewrites and gives back', () => {
        const { pas } = rejouer([3, 7, 8], 7);
        const marques = pas.map(({ compare, suivi, reecrit, fantome, reecrits, rendu }) => ({ compare: compare?.texte, bloc: compare?.bloc, suivi, reecrit, fantome, reecrits, rendu }));
        const sans = { compare: undefined, bloc: undefined, suivi: undefined, reecrit: undefined, fantome: undefined, reecrits: [], rendu: undefined };
        assert.deepEqual(marques, [
            { ...sans, suivi: 'tete' },
            { ...sans, compare: '3 ≠ 7', bloc: 0 },
            { ...sans, suivi: '0.suivant' },
            { ...sans, compare: '7 ≤ 7', bloc: 1 },
            { ...sans, compare: '7 = 7', bloc: 1 },
            { ...sans, reecrit: '2.precedent', fantome: { de: '2.precedent', vers: 1 }, reecrits: ['2.precedent'] },
            { ...sans, reecrit: '0.suivant', fantome: { de: '0.suivant', vers: 1 }, reecrits: ['2.precedent', '0.suivant'] },
            { ...sans, reecrits: ['2.precedent', '0.suivant'], rendu: 1 },
        ]);
        const fin = rejouer([3, 7], 9).pas.at(-1);
        assert.deepEqual([fin.forme, fin.suivi], ['fin-de-liste', '1.suivant']);
        assert.deepEqual(rejouer([3, 7], 5).pas.at(-1).compare, { bloc: 1, texte: '7 > 5', dit: '7 supérieur à 5' });
        const tete = rejouer([3, 7], 3).pas.find((p) => p.reecrit === 'tete');
        assert.deepEqual(tete.fantome, { de: 'tete', vers: 0 });
    });

    test('names blocks in its sentences where values repeat, shown by name and said in words', () => {
        const { pas } = rejouer([3, 7, 7, 8], 7);
        const [precedent, suivant, libere] = pas.slice(-3);
        assert.deepEqual([precedent.texte, precedent.dit, precedent.champ, precedent.ancien, precedent.nouveau], [
            'precedent de b2 (7), b1 devient b0.', 'precedent du bloc 2, qui tient 7, le bloc 1 devient le bloc 0.', 'b2.precedent', 'b1', 'b0']);
        assert.deepEqual([suivant.texte, suivant.dit], ['suivant de b0 (3), b1 devient b2.', 'suivant du bloc 0, qui tient 3, le bloc 1 devient le bloc 2.']);
        assert.deepEqual([libere.texte, libere.dit], ['free rend le bloc b1 (7), p pointe encore dessus.', 'free rend le bloc 1, qui tient 7, p pointe encore dessus.']);
        assert.equal(pas[2].texte, 'p avance sur b1 (7).');
        // Distinct values keep their words.
        assert.equal(rejouer([3, 7, 8], 7).pas[5].texte, 'precedent de 8, 7 devient 3.');
        for (const p of pas) {
            assert.doesNotMatch(p.dit, /[#():≠≤>=→]/, p.forme);
        }
    });

    test('is shown only where it ends as the program\'s output says', () => {
        const numeros = [0, 1, 2];
        assert.notEqual(pasVerifies([3, 7, 8], numeros, { type: 'reussie', valeur: 7 }, [3, 8]), null);
        assert.notEqual(pasVerifies([3, 9, 5], numeros, { type: 'absente', valeur: 5 }, [3, 9, 5]), null);
        assert.equal(pasVerifies([3, 7, 8], numeros, { type: 'absente', valeur: 7 }, [3, 7, 8]), null, 'the message differs');
        assert.equal(pasVerifies([3, 7, 8], numeros, { type: 'reussie', valeur: 7 }, [7, 8]), null, 'the list after differs');
    });
});

describe('the model of the heap after an answer', () => {
    test('releases the block that the removal took, and names the links it rewrote', () => {
        const debut = memoireApres(null, null, [3, 7, 8]);
        assert.deepEqual(debut, { valeurs: [3, 7, 8], numeros: [0, 1, 2], libere: null, reecrits: [], places: [0, 1, 2] });
        // The list before, the message, the list after: the position, the links rewritten, the
        // block released and the blocks left, by their ranks.
        const cas = [
            [[3, 7, 8], 7, [3, 8], 'interieur', ['2.precedent', '0.suivant'], 1, [0, 2]],
            [[3, 7, 8], 3, [7, 8], 'premier', ['1.precedent', 'tete'], 0, [1, 2]],
            [[3, 7, 8], 8, [3, 7], 'dernier', ['1.suivant'], 2, [0, 1]],
            [[3, 7, 7, 8], 7, [3, 7, 8], 'interieur', ['2.precedent', '0.suivant'], 1, [0, 2, 3]],
        ];
        for (const [avant, x, apres, position, reecrits, bloc, numeros] of cas) {
            const m = memoireApres({ valeurs: avant, numeros: avant.map((_, i) => i) }, { type: 'reussie', valeur: x }, apres);
            // The blocks' places stay those of the list before: the one released keeps its own.
            assert.deepEqual(m, { valeurs: apres, numeros, libere: { bloc, val: x }, reecrits, position, places: avant.map((_, i) => i) }, `${avant.join(' ')}, ${x}`);
        }
        const seul = memoireApres({ valeurs: [3], numeros: [2] }, { type: 'reussie', valeur: 3 }, []);
        assert.deepEqual([seul.position, seul.reecrits, seul.libere, seul.numeros], ['seul', ['tete'], { bloc: 2, val: 3 }, []]);
    });

    test('keeps every block, each with its rank, for an absent value and across answers', () => {
        const absente = memoireApres({ valeurs: [3, 8], numeros: [0, 2] }, { type: 'absente', valeur: 5 }, [3, 8]);
        assert.deepEqual(absente, { valeurs: [3, 8], numeros: [0, 2], libere: null, reecrits: [], places: [0, 2] });
        const ensuite = memoireApres(absente, { type: 'reussie', valeur: 8 }, [3]);
        assert.deepEqual([ensuite.numeros, ensuite.libere], [[0], { bloc: 2, val: 8 }]);
        // The block released is in the state, in its place, its fields no longer read.
        const etat = etatApres(ensuite);
        assert.deepEqual(etat.blocs, [
            { bloc: 0, val: 3, precedent: null, suivant: null, libere: false },
            { bloc: 2, val: 8, precedent: null, suivant: null, libere: true },
        ]);
        assert.deepEqual(etatApres(memoireVide()), { blocs: [], tete: null, p: undefined });
    });

    test('words a state as speech says it, naming blocks where values repeat, with no symbol that is read out', () => {
        assert.equal(texteDEtat(enBlocs([3, 8], [0, 2])), 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null');
        assert.equal(texteDEtat(enBlocs([])), 'tete vaut null, la liste est vide');
        assert.equal(texteDEtat(enBlocs([7, 7])),
            'tete pointe sur le bloc 0, qui tient 7. le bloc 0, qui tient 7, et le bloc 1, qui tient 7, sont liés dans les deux sens. Après le bloc 1, qui tient 7, null');
        // A step's marks: the link followed, the value compared, the block given back.
        const { pas } = rejouer([3, 7, 7, 8], 7);
        assert.match(texteDEtat(pas[2].etat, pas[2]), /p pointe sur le bloc 1, qui tient 7\. p a suivi le suivant du bloc 0$/);
        assert.match(texteDEtat(pas[3].etat, pas[3]), /La valeur comparée est celle du bloc 1, qui tient 7, 7 inférieur ou égal à 7$/);
        assert.match(texteDEtat(pas.at(-1).etat, pas.at(-1)), /Le bloc 1 est rendu\. À l’envers par precedent, le bloc 3, qui tient 8, le bloc 2, qui tient 7, le bloc 0, qui tient 3$/);
        for (const p of pas) {
            assert.doesNotMatch(texteDEtat(p.etat, p), /[#():≠≤>=→]/, p.forme);
        }
    });

    // Each: a state, then its backward reading, shown and said.
    const ENVERS = [
        ['a well-formed list', enBlocs([3, 7, 8]), 'À l’envers par precedent : 8 7 3', 'À l’envers par precedent, 8, 7, 3'],
        ['one block', enBlocs([8], [2]), 'À l’envers par precedent : 8', 'À l’envers par precedent, 8'],
        ['the empty list', enBlocs([]), 'À l’envers par precedent : rien, la liste est vide', 'À l’envers par precedent, rien, la liste est vide'],
        ['values that repeat', enBlocs([7, 7]), 'À l’envers par precedent : 7 7', 'À l’envers par precedent, le bloc 1, qui tient 7, le bloc 0, qui tient 7'],
        // The precedent of the block after a removed one left on it: the walk stops there.
        ['a precedent left on a block given back', {
            tete: 0, p: undefined, blocs: [
                { bloc: 0, val: 3, precedent: null, suivant: 2, libere: false },
                { bloc: 1, val: 7, precedent: 0, suivant: 2, libere: true },
                { bloc: 2, val: 8, precedent: 1, suivant: null, libere: false }],
        }, 'À l’envers par precedent : 8, puis le bloc rendu b1', 'À l’envers par precedent, 8, puis le bloc rendu 1'],
        ['precedent links that go round', {
            tete: 0, p: undefined, blocs: [
                { bloc: 0, val: 3, precedent: 1, suivant: 1, libere: false },
                { bloc: 1, val: 8, precedent: 0, suivant: null, libere: false }],
        }, 'À l’envers par precedent : 8 3, puis de nouveau 8', 'À l’envers par precedent, 8, 3, puis de nouveau 8'],
    ];
    for (const [cas, etat, montre, dit] of ENVERS) {
        test(`reads the list backwards along precedent, from the last block reached, stopping where memory is no longer the list's: ${cas}`, () => {
            assert.equal(enversEnMots(etat), montre);
            assert.equal(enversEnMots(etat, true), dit);
        });
    }

    test('says the list read backwards in the text alternative where asked, and on an answer\'s drawing', async () => {
        const { vueApres } = await import('../site/dessin.mjs');
        assert.equal(texteDEtat(enBlocs([3, 8], [0, 2]), { envers: true }),
            'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 3');
        assert.equal(texteDEtat(enBlocs([]), { envers: true }), 'tete vaut null, la liste est vide');
        const { pas } = rejouer([3, 7, 8], 7);
        assert.match(texteDEtat(pas.at(-1).etat, pas.at(-1)), /Le bloc de 7 est rendu\. À l’envers par precedent, 8, 3$/);
        assert.deepEqual(pas.map((p) => p.envers ?? false), pas.map((_, i) => i === pas.length - 1), 'the last step reads backwards');
        assert.deepEqual(vueApres(memoireApres({ valeurs: [3, 7, 8], numeros: [0, 1, 2] }, { type: 'reussie', valeur: 7 }, [3, 8])).marque, { envers: true });
    });
});

describe('the model against a recorded trace of the compiled program', () => {
    const enregistre = JSON.parse(fs.readFileSync(new URL('donnees/trace.json', import.meta.url), 'utf8'));
    const evenements = enregistre.evenements.map(([genre, site, adresse, octets, valeur]) => ({ genre, site, adresse, octets, valeur }));

    test('the steps and states read from its memory are the replay\'s and the model\'s, answer by answer', () => {
        const reponses = prouver({ nom: JSON.stringify(enregistre.entree), sortie: enregistre.sortie, evenements, sites: enregistre.sites });
        assert.equal(reponses, 6);
    });

    test('a replay that strays from what the memory shows is caught', () => {
        // The trace with the removal of 7's two stores swapped: the links rewritten in the other
        // order, which prints the same bytes.
        // The removal's own stores, less those of the value that its message prints, which
        // come first, at one place of the stack.
        const tous = evenements.flatMap((e, i) => (e.genre === 'S' && /supprimerElement|detacher/.test(enregistre.sites[e.site]) ? [i] : []));
        const stores = tous.filter((i) => evenements[i].adresse !== evenements[tous[0]].adresse);
        assert.ok(stores.length >= 2, 'the removals store links');
        const echange = [...evenements];
        [echange[stores[0]], echange[stores[1]]] = [echange[stores[1]], echange[stores[0]]];
        assert.throws(() => prouver({ nom: 'swapped', sortie: enregistre.sortie, evenements: echange, sites: enregistre.sites }),
            /the memory and the replay differ/);
        assert.equal(lirePas(evenements, enregistre.sites).removals.length, 6);
    });
});

describe('the layout of a drawing, in rows that wrap, and its window', () => {
    // The list, the width, the rows that it may take and the block kept; the rows drawn, and
    // how many blocks the window leaves out before and after.
    const CAS = [
        ['three blocks in one row on a phone', [3, 7, 8], 348, Infinity, null, [[0, 1, 2]], [0, 0]],
        ['twelve wrap onto rows', [...Array(12).keys()], 600, Infinity, null, [[0, 1, 2, 3, 4], [5, 6, 7, 8, 9], [10, 11]], [0, 0]],
        ['a band of one row keeps the block removed in view, and the one before it', [...Array(12).keys()], 348, 1, 9, [[8, 9, 10]], [8, 1]],
        ['two places: the block and the one before it', [...Array(12).keys()], 260, 1, 5, [[4, 5]], [4, 6]],
        ['the window stops at the list\'s ends', [...Array(12).keys()], 348, 1, 0, [[0, 1, 2]], [0, 9]],
        ['wide values, one to a row', [-2147483648, 2147483647, 0], 300, Infinity, null, [[0], [1], [2]], [0, 0]],
    ];
    for (const [nom, valeurs, largeur, rangs, autour, attendus, [avant, apres]] of CAS) {
        test(nom, async () => {
            const { planifier } = await import('../site/dessin.mjs');
            const etat = enBlocs(valeurs);
            const plan = planifier({ etat, ordre: valeurs.map((_, i) => i), rangs, autour }, largeur);
            const parRang = [];
            for (const [n, { rang }] of plan.places) {
                (parRang[rang] ??= []).push(n);
            }
            assert.deepEqual(parRang, attendus);
            assert.deepEqual([plan.avant, plan.apres], [avant, apres]);
            assert.ok(plan.largeur <= Math.max(largeur, 340), `${plan.largeur} px drawn in ${largeur}`);
        });
    }
});

describe('the questions of "Deviner avant de voir"', () => {
    // For each step of removing 3 from 3 7 8 and 7 from 3 7 8, and of the search for 9: the
    // question, its choices and the right one, from the step's own model.
    test('ask where p goes, whether a test holds, which link changes to which block, and which block free gives back', async () => {
        const { questionDuPas, verdict } = await import('../site/devinette.mjs');
        const vu = (valeurs, x) => rejouer(valeurs, x).pas.map((pas) => {
            const q = questionDuPas(pas, [0, 1, 2]);
            return [pas.forme, q.texte, q.choix.map((c) => c.texte).join(' | '), q.juste];
        });
        const blocs = 'b0 | b1 | b2 | null';
        const liens7 = 'precedent de b2 devient b0 | suivant de b0 devient b2 | suivant de b1 devient null';
        assert.deepEqual(vu([3, 7, 8], 7), [
            ['visite 3', 'Sur quel bloc p va-t-il ?', blocs, 'b0'],
            ['egal 3 7 non', 'Le test 3 = 7 est-il vrai ?', 'Vrai | Faux', 'faux'],
            ['visite 7', 'Sur quel bloc p va-t-il ?', blocs, 'b1'],
            ['superieur 7 7 non', 'Le test 7 > 7 est-il vrai ?', 'Vrai | Faux', 'faux'],
            ['egal 7 7 oui', 'Le test 7 = 7 est-il vrai ?', 'Vrai | Faux', 'vrai'],
            ['lien 8.precedent 7 3', 'Quel lien change, et vers quel bloc ?', liens7, '2.precedent b0'],
            ['lien 3.suivant 7 8', 'Quel lien change, et vers quel bloc ?', liens7, '0.suivant b2'],
            ['libere 7', 'Quel bloc free rend-il ?', 'b0 | b1 | b2', 'b1'],
        ]);
        const liens3 = 'precedent de b1 devient null | tete devient b1 | suivant de b0 devient null';
        assert.deepEqual(vu([3, 7, 8], 3).slice(2, 4), [
            ['lien 7.precedent 3 null', 'Quel lien change, et vers quel bloc ?', liens3, '1.precedent null'],
            ['tete 3 7', 'Quel lien change, et vers quel bloc ?', liens3, 'tete b1'],
        ]);
        assert.deepEqual(vu([3, 7, 8], 9).at(-1), ['fin-de-liste', 'Sur quel bloc p va-t-il ?', blocs, 'null']);
        // Each choice is among the question's, the right one included, and said in words.
        for (const pas of [...rejouer([3, 7, 8], 7).pas, ...rejouer([3, 7, 8], 3).pas]) {
            const q = questionDuPas(pas, [0, 1, 2]);
            assert.ok(q.choix.some((c) => c.cle === q.juste), pas.forme);
            for (const c of q.choix) {
                assert.doesNotMatch(`${c.dit} ${verdict(q, c.cle).dit} ${q.dit ?? q.texte}`, /[#():≠≤>=→]/, pas.forme);
            }
        }
        const q = questionDuPas(rejouer([3, 7, 8], 7).pas[5], [0, 1, 2]);
        assert.deepEqual(verdict(q, '2.precedent b0'), { texte: 'Juste.', dit: 'Juste.' });
        assert.deepEqual(verdict(q, '1.suivant null'), { texte: 'Non, c’est precedent de b2 devient b0.', dit: 'Non, c’est precedent du bloc 2 devient le bloc 0.' });
        assert.deepEqual(verdict(questionDuPas(rejouer([3, 7, 8], 7).pas[1], [0, 1, 2]), 'vrai').texte, 'Non, c’est faux.');
    });
});

// The classic mistakes (fautes/), each replayed by its own rule on the memory that the removal
// before it left, as the table of their cases says, with the facts that the page draws and says.
describe('the replay of the classic mistakes', () => {
    const racine = new URL('../../', import.meta.url);
    const lire = (chemin) => fs.readFileSync(new URL(chemin, racine), 'utf8');

    for (const cas of CAS_DES_FAUTES) {
        test(`${nomDuCas(cas)}: its steps, afficher's values as far as defined, the access named, the links that dangle, the blocks lost, the backward reading`, () => {
            let etat = enBlocs([3, 7, 8]);
            let rejeu;
            for (const x of cas.retirer) {
                rejeu = rejouerLeCode(etat, x, cas.faute);
                etat = { ...rejeu.etat, p: undefined };
            }
            assert.deepEqual(rejeu.affiche, cas.affiche, 'what afficher prints, as far as defined');
            const acces = rejeu.pas.filter((p) => /^(lecture-rendue|ecriture-rendue|ecriture-nulle) /.test(p.forme));
            assert.deepEqual(acces.map((p) => p.forme.split(' ')[0]).slice(0, 1), cas.acces === null ? [] : [cas.acces.forme], 'the first access out of the list');
            if (cas.acces !== null) {
                assert.ok(acces[0].texte.includes(cas.acces.mots), acces[0].texte);
            }
            // A read of a block given back stops the replay at its step; a write does not.
            const lecture = acces.some((p) => p.forme.startsWith('lecture-rendue'));
            assert.equal(rejeu.inconnu?.pas ?? null, lecture ? rejeu.pas.length - 1 : null, 'where the replay stops');
            const rendu = (n) => n !== null && blocDe(etat, n).libere;
            const pendants = [rendu(etat.tete) && 'tete', ...etat.blocs.filter((b) => !b.libere)
                .flatMap((b) => ['precedent', 'suivant'].filter((c) => rendu(b[c])).map((c) => `${b.bloc}.${c}`))].filter(Boolean);
            assert.deepEqual(pendants, cas.pendants, 'the pointers that dangle');
            const atteints = atteignables(etat);
            assert.deepEqual(etat.blocs.filter((b) => !b.libere && !atteints.has(b.bloc)).map((b) => b.bloc), cas.perdus, 'the blocks lost');
            assert.equal(enversEnMots(etat), cas.envers);
            // Its words say no symbol that a screen reader reads out.
            for (const p of rejeu.pas) {
                assert.doesNotMatch(texteDEtat(p.etat, p), /[#():≠≤>=→]/, p.forme);
            }
        });
    }

    test('the program\'s code, replayed by the same rule on a list that it leaves sound, reads the same both ways', () => {
        for (const [liste, x] of [[[3, 7, 8], 7], [[3, 7, 8], 3], [[3, 7, 8], 8], [[8], 8], [[3, 7, 7, 8], 7]]) {
            const { etat } = rejouerLeCode(enBlocs(liste), x);
            const reste = parcours(etat).map((n) => blocDe(etat, n).val);
            assert.equal(enversEnMots(etat), reste.length === 0 ? 'À l’envers par precedent : rien, la liste est vide' : `À l’envers par precedent : ${reste.toReversed().join(' ')}`);
            assert.equal(atteignables({ ...etat, p: undefined }).size, reste.length, 'nothing lost, nothing dangling');
        }
    });

    test('the documentation\'s table holds these cases, and no other', () => {
        // The table whose columns are what the sanitizers say and afficher's bytes.
        const table = lire('docs/fautes.md').split('\n\n').find((bloc) => bloc.startsWith('| case | natively, with the sanitizers |'));
        const lignes = table.split('\n').filter((l) => /^\| `/.test(l)).map((l) => l.split('|')[1].trim().replaceAll('`', ''));
        assert.deepEqual(lignes, CAS_DES_FAUTES.map(nomDuCas));
    });

    // The line that a mistake changes is the one that its source marks: its body differs from
    // supprimerElement's, or detacher's, on the lines that carry "// faute :" and on no other.
    test('each mistake\'s source differs from the program\'s only on the lines it marks', () => {
        const corps = (texte, nom) => {
            const lignes = texte.split('\n');
            const debut = lignes.findIndex((l) => l.startsWith(`void ${nom}(`));
            const fin = lignes.findIndex((l, i) => i > debut && l === '}');
            return lignes.slice(debut + 1, fin);
        };
        // The lines of b kept by a longest common subsequence with a.
        const communes = (a, b) => {
            const t = Array.from({ length: a.length + 1 }, () => new Array(b.length + 1).fill(0));
            for (let i = a.length - 1; i >= 0; i--) {
                for (let j = b.length - 1; j >= 0; j--) {
                    t[i][j] = a[i] === b[j] ? t[i + 1][j + 1] + 1 : Math.max(t[i + 1][j], t[i][j + 1]);
                }
            }
            const gardees = new Set();
            for (let i = 0, j = 0; i < a.length && j < b.length;) {
                if (a[i] === b[j]) {
                    gardees.add(j);
                    i += 1;
                    j += 1;
                } else if (t[i + 1][j] >= t[i][j + 1]) {
                    i += 1;
                } else {
                    j += 1;
                }
            }
            return gardees;
        };
        const programme = lire('src/list.cpp');
        const fonctions = { 'sans-precedent': 'sansPrecedent', 'sans-suivant': 'sansSuivant', 'sans-tete': 'sansTete', 'free-avant': 'freeAvant', 'sans-free': 'sansFree', 'sans-test-null': 'sansTestNull' };
        assert.deepEqual(Object.keys(fonctions), FAUTES);
        for (const faute of FAUTES) {
            const source = lire(`fautes/${faute}.cpp`);
            const differentes = [];
            for (const [nom, sien] of [['detacher', 'detacher'], ['supprimerElement', fonctions[faute]]]) {
                const a = corps(programme, nom);
                const b = corps(source, sien);
                const gardees = communes(a, b);
                differentes.push(...b.filter((_, j) => !gardees.has(j)));
            }
            assert.ok(differentes.length > 0, `${faute} changes something`);
            assert.deepEqual(differentes.filter((l) => !l.includes('// faute :')), [], `${faute}: lines changed and not marked`);
            assert.equal(source.split('\n').filter((l) => l.includes('// faute :')).length, differentes.length, `${faute}: lines marked and not changed`);
        }
    });
});
