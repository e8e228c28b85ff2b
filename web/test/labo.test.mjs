// "Votre liste" proven against the compiled list unit: the page's entry (web/module/labo.cpp), in the
// web build and in its traced twin, on random lists with random values to remove, must print
// the bytes of the same entry built natively (build/tests/labo_natif), and the steps and
// every state read from the twin's memory must be the page's replay and model. The rules that
// read what the learner types are checked on their own, by a table.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { creerTrace, lireLabo, selonLeRejeu } from '../banc/memoire.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const trace = path.resolve(racine, process.env.TRACE ?? 'build-web/trace');
const natif = path.resolve(racine, process.env.LABO_NATIF ?? 'build/tests/labo_natif');
const panne = path.join(path.dirname(natif), 'labo_panne');
const manqueSite = fs.existsSync(path.join(site, 'suppression.js')) ? false : `no site built in ${site}`;
const manque = manqueSite ||
    [
        [fs.existsSync(path.join(trace, 'sites.json')), `no traced twin in ${trace}`],
        [fs.existsSync(natif), `no native build of the list entry at ${natif} (cmake --build build)`],
    ].find(([present]) => !present)?.[1] || false;

const importer = (module) => import(pathToFileURL(path.join(site, module)).href);

// What the learner types, read from the page's own sources: nothing needs to be built.
describe('what the learner types', () => {
    test('is read as 1 to 12 signed 32-bit integers, or refused with the first fault named', async () => {
        const { lireValeurs } = await import('../site/labo.mjs');
        const cas = [
            ['3 7 8', [3, 7, 8]],
            ['3,9,5', [3, 9, 5]],
            ['  3 , 7,7\t8  ', [3, 7, 7, 8]],
            ['-5 0 100', [-5, 0, 100]],
            ['+7 -0 0008', [7, 0, 8]],
            ['-2147483648 2147483647', [-(2 ** 31), 2 ** 31 - 1]],
            ['1 2 3 4 5 6 7 8 9 10 11 12', [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]],
            ['', 'Tapez au moins une valeur.'],
            ['   ', 'Tapez au moins une valeur.'],
            ['9x', '\u20689x\u2069 n’est pas un entier.'],
            ['3 --3', '\u2068--3\u2069 n’est pas un entier.'],
            ['1e3', '\u20681e3\u2069 n’est pas un entier.'],
            ['3,,5', 'Une valeur manque entre deux virgules.'],
            [',3', 'Une valeur manque entre deux virgules.'],
            ['3,', 'Une valeur manque après la dernière virgule.'],
            ['2147483648', '\u20682147483648\u2069 dépasse les entiers de 32 bits.'],
            ['-2147483649', '\u2068-2147483649\u2069 dépasse les entiers de 32 bits.'],
            [`${'0'.repeat(30)}7`, [7]],
            ['1 2 3 4 5 6 7 8 9 10 11 12 13', '12 valeurs au plus.'],
            ['1 2 3 4 5 6 7 8 9 10 11 12 x', '\u2068x\u2069 n’est pas un entier.'],
            [`${'9'.repeat(40)}`, `\u2068${'9'.repeat(20)}…\u2069 dépasse les entiers de 32 bits.`],
        ];
        for (const [texte, attendu] of cas) {
            const lu = lireValeurs(texte);
            assert.deepEqual(Array.isArray(attendu) ? lu.valeurs : lu.erreur, attendu, JSON.stringify(texte));
        }
        // A paste of a million characters is answered at its first bad token, or its 13th value.
        for (const [texte, attendu] of [[`1 x ${'2 '.repeat(500_000)}`, '\u2068x\u2069 n’est pas un entier.'], ['7 '.repeat(500_000), '12 valeurs au plus.']]) {
            const debut = performance.now();
            assert.equal(lireValeurs(texte).erreur, attendu);
            assert.ok(performance.now() - debut < 1000, 'read at its first fault, not to the end');
        }
    });

    // Only blanks, no-break spaces, the ideographic space and commas separate values: any other
    // character, seen or not, makes its token no integer, and is named by its code where it
    // would not show, in the field and in a link alike. The token is isolated from the
    // sentence, and cut between whole characters.
    test('an invisible or foreign character splits no number, and the message shows it and keeps its direction', async () => {
        const { lireValeurs, lireCas } = await import('../site/labo.mjs');
        const iso = (texte) => `\u2068${texte}\u2069`;
        const cas = [
            ['3\u00A07', [3, 7]],
            ['3\u202F7', [3, 7]],
            ['3\u30007', [3, 7]],
            ['3\t7\r\n8', [3, 7, 8]],
            ['3\u3000,\u00A07', [3, 7]],
            ['3\uFEFF7', `${iso('3 U+FEFF 7')} n’est pas un entier.`],
            ['\uFEFF3 7', `${iso('U+FEFF 3')} n’est pas un entier.`],
            ['3\u16807', `${iso('3 U+1680 7')} n’est pas un entier.`],
            ['3\u200B7', `${iso('3 U+200B 7')} n’est pas un entier.`],
            ['3\u20007', `${iso('3 U+2000 7')} n’est pas un entier.`],
            ['\u202E3 7', `${iso('U+202E 3')} n’est pas un entier.`],
            ['3\u00007', `${iso('3 U+0000 7')} n’est pas un entier.`],
            ['٣', `${iso('٣')} n’est pas un entier.`],
            ['abc\u05D0\u05D1', `${iso('abc\u05D0\u05D1')} n’est pas un entier.`],
            [`${'a'.repeat(19)}😀${'b'.repeat(5)}`, `${iso(`${'a'.repeat(19)}😀…`)} n’est pas un entier.`],
            [`${'é'.repeat(30)}`, `${iso(`${'é'.repeat(20)}…`)} n’est pas un entier.`],
        ];
        for (const [texte, attendu] of cas) {
            const lu = lireValeurs(texte);
            assert.deepEqual(Array.isArray(attendu) ? lu.valeurs : lu.erreur, attendu, JSON.stringify(texte));
            const lien = lireCas(`#liste=${encodeURIComponent(texte)}`);
            if (Array.isArray(attendu)) {
                assert.deepEqual(lien, { liste: attendu }, JSON.stringify(texte));
            } else {
                assert.equal(lien.erreur, `Dans le lien, liste, ${attendu}`, JSON.stringify(texte));
            }
        }
        // A cut never leaves half a pair of surrogates, nor a letter without its accent.
        const coupe = lireValeurs(`${'e\u0301'.repeat(19)}😀😀😀😀😀😀`).erreur;
        assert.ok(!/[\uD800-\uDBFF](?![\uDC00-\uDFFF])/.test(coupe), JSON.stringify(coupe));
        assert.ok(coupe.startsWith(iso(`${'e\u0301'.repeat(19)}😀…`).slice(0, -1)), JSON.stringify(coupe));
    });

    test('a link\'s fragment holds a case, read by the same rules, and nothing else', async () => {
        const { lireCas, lienDuCas } = await import('../site/labo.mjs');
        const cas = [
            ['', null],
            ['#', null],
            ['#liste=3,9,5&retirer=5,9', { liste: [3, 9, 5], retirer: [5, 9] }],
            ['#liste=8', { liste: [8] }],
            ['#liste=-5%200%20100', { liste: [-5, 0, 100] }],
            ['#reponses=7,3', { reponses: [7, 3] }],
        ];
        for (const [fragment, attendu] of cas) {
            assert.deepEqual(lireCas(fragment), attendu, fragment);
            if (attendu !== null) {
                assert.deepEqual(lireCas(lienDuCas(attendu)), attendu, `${fragment}: its link reads back`);
            }
        }
        const refuses = [
            '#retirer=5',
            '#liste=3&reponses=7',
            '#liste=3,9x',
            '#liste=3&retirer=',
            '#liste',
            '#liste=%E0%A4%A',
            '#liste=1&liste=2',
            '#liste=<img src=x onerror=alert(1)>',
            '#reponses=javascript:alert(1)',
            `#liste=${'1,'.repeat(12)}1`,
        ];
        for (const fragment of refuses) {
            assert.ok(lireCas(fragment)?.erreur, `${fragment} is refused`);
        }
    });
});

// A seeded generator, so that a failing case can be found again.
function generateur(graine) {
    let a = graine >>> 0;
    const hasard = () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
    };
    const entier = (min, max) => min + Math.floor(hasard() * (max - min + 1));
    const valeur = () => {
        const r = hasard();
        if (r < 0.6) {
            return entier(-9, 20);
        }
        if (r < 0.75) {
            return [-(2 ** 31), -(2 ** 31) + 1, 2 ** 31 - 1, 2 ** 31 - 2][entier(0, 3)];
        }
        return entier(-(2 ** 31), 2 ** 31 - 1);
    };
    return { hasard, entier, valeur };
}

function casAuHasard(nombre) {
    const { hasard, entier, valeur } = generateur(20261225);
    const cas = [];
    for (let k = 0; k < nombre; k++) {
        const liste = Array.from({ length: entier(1, 12) }, valeur);
        if (hasard() < 0.4) {
            liste.sort((a, b) => a - b);
        }
        const retirer = Array.from({ length: entier(1, Math.min(liste.length + 2, 14)) },
            () => (hasard() < 0.7 ? liste[entier(0, liste.length - 1)] : valeur()));
        cas.push({ liste, retirer });
    }
    return cas;
}

// The blocks that the entry still holds, with tete: what memory shows of a state.
const vivants = (etat) => ({ tete: etat.tete, blocs: etat.blocs.filter((b) => !b.libere).map(({ bloc, val, precedent, suivant }) => ({ bloc, val, precedent, suivant })) });

describe('the list entry of "Votre liste"', { skip: manque }, () => {
    test('prints the native bytes, and its memory is the page\'s replay and model, on 200 random lists', async (t) => {
        const { default: creerModule } = await importer('suppression.js');
        const { creerLabo } = await import('../site/labo.mjs');
        const { rejouer } = await import('../site/pas.mjs');
        const { creerLecteur } = await import('../site/evenements.mjs');
        const { memoireApres } = await import('../site/tas.mjs');
        const { etatApres } = await import('../site/tas.mjs');
        const sites = JSON.parse(fs.readFileSync(path.join(trace, 'sites.json'), 'utf8'));
        const simple = await creerLabo(creerModule, { code: fs.readFileSync(path.join(site, 'suppression.wasm')) });
        const traceur = creerTrace();
        const jumeau = await creerLabo(creerModule, { code: fs.readFileSync(path.join(trace, 'suppression.wasm')), importations: traceur.importations });

        let retraits = 0;
        const vus = { trouve: 0, superieur: 0, 'fin-de-liste': 0, seul: 0, pourtant: 0 };
        for (const [k, { liste, retirer }] of casAuHasard(200).entries()) {
            const qui = `case ${k} (liste ${liste.join(',')}, retirer ${retirer.join(',')})`;
            const script = [`c ${liste.join(' ')}`, ...retirer.map((x) => `r ${x}`), ''].join('\n');
            const attendu = spawnSync(natif, { input: script, encoding: 'latin1' });
            assert.equal(attendu.status, 0, `${qui}: the native entry failed: ${attendu.stderr}`);

            // The web build, call by call, and its twin on the same calls, its accesses cut at
            // each call.
            const appels = [];
            const appeler = (faire, appel) => {
                const debut = traceur.evenements.length;
                const [a, b] = [faire(simple), faire(jumeau)];
                assert.equal(b.sortie, a.sortie, `${qui}: the twin prints otherwise`);
                appels.push({ appel, evenements: traceur.evenements.slice(debut) });
                return a.sortie;
            };
            let octets = appeler((labo) => labo.construire(liste), 'construire');
            const sorties = [];
            for (const x of retirer) {
                const sortie = appeler((labo) => labo.retirer(x), 'retirer');
                sorties.push(sortie);
                octets += sortie;
            }
            traceur.evenements.length = 0;
            assert.equal(octets, attendu.stdout, `${qui}: the web build prints otherwise than the native one`);

            const lu = lireLabo(appels, sites);
            assert.deepEqual(lu[0].rangs, liste.map((_, i) => i), `${qui}: the blocks are not ranked in the order they were built`);
            assert.deepEqual(lu[0].liste, liste, `${qui}: afficher read another list than was built`);
            let memoire = memoireApres(null, null, liste);
            for (const [i, x] of retirer.entries()) {
                const ici = `${qui}, removal ${i + 1} (${x})`;
                if (memoire.valeurs.length === 0) {
                    assert.equal(sorties[i], '', `${ici}: nothing is printed for an empty list`);
                    continue;
                }
                const messages = [];
                let apres = null;
                creerLecteur((e) => (e.type === 'liste' ? (apres = e.valeurs) : messages.push(e))).recevoir(`${sorties[i]}\n`);
                assert.equal(messages.length, 1, `${ici}: one message`);
                const rejeu = rejouer(memoire.valeurs, x, memoire.numeros);
                const { etats, apres: enMemoire, liste: luApres, appel, ...lus } = lu[i + 1];
                assert.equal(appel, 'retirer');
                assert.deepEqual(lus, selonLeRejeu(rejeu.pas), `${ici}: the memory and the replay differ`);
                assert.deepEqual(luApres, apres, `${ici}: afficher read another list than it printed`);
                assert.equal(rejeu.trouve, messages[0].type === 'reussie', `${ici}: the replay and the message differ`);
                const ecritures = rejeu.pas.filter((pas) => pas.reecrit !== undefined);
                assert.equal(etats.length, ecritures.length, `${ici}: one store for each pointer rewritten`);
                for (const [j, pas] of ecritures.entries()) {
                    assert.deepEqual(vivants(etats[j]), vivants(pas.etat), `${ici}, after the store of ${pas.forme}: the memory and the step's drawing differ`);
                }
                vus[lus.arret] += 1;
                vus.seul += memoire.valeurs.length === 1 && rejeu.trouve ? 1 : 0;
                vus.pourtant += !rejeu.trouve && memoire.valeurs.includes(x) ? 1 : 0;
                memoire = memoireApres(memoire, messages[0], apres);
                assert.deepEqual(vivants(enMemoire), vivants(etatApres(memoire)), `${ici}: the memory and the drawing after the removal differ`);
                retraits += 1;
            }
        }
        t.diagnostic(`${retraits} removals: ${JSON.stringify(vus)}`);
        // The random cases reach every way a search ends, the last element, and a value
        // missed by the early stop.
        for (const [quoi, fois] of Object.entries(vus)) {
            assert.ok(fois >= 5, `only ${fois} removals of the kind ${quoi}`);
        }
        assert.ok(retraits >= 500, `only ${retraits} removals were compared`);
    });

    // Each classic mistake's case, in a fresh instance of the web build and of its twin: the
    // bytes of the native build where C++ defines them, and where it does not, as far as the
    // replay says they are defined; and the replay that the page draws checked against them.
    test('runs each classic mistake in an instance of its own: the native bytes where defined, the replay\'s as far as it goes', async () => {
        const { default: creerModule } = await importer('suppression.js');
        const { creerLabo } = await import('../site/labo.mjs');
        const { FAUTES } = await import('../site/pas.mjs');
        const { retraitFautif } = await import('../site/fautes.mjs');
        const { enBlocs } = await import('../site/tas.mjs');
        const { CAS_DES_FAUTES, nomDuCas } = await import('../banc/cas-des-fautes.mjs');
        const codes = { simple: fs.readFileSync(path.join(site, 'suppression.wasm')), jumeau: fs.readFileSync(path.join(trace, 'suppression.wasm')) };
        for (const cas of CAS_DES_FAUTES) {
            const qui = nomDuCas(cas);
            const sorties = {};
            for (const [genre, code] of Object.entries(codes)) {
                const labo = await creerLabo(creerModule, { code, importations: genre === 'jumeau' ? creerTrace().importations : undefined });
                assert.equal(labo.code(cas.faute), true, `${qui}: the entry knows the mistake`);
                let octets = labo.construire([3, 7, 8]).sortie;
                let etat = enBlocs([3, 7, 8]);
                for (const x of cas.retirer) {
                    const fait = labo.retirer(x);
                    assert.equal(fait.erreur, undefined, `${qui}: the module stopped`);
                    const r = retraitFautif(etat, x, cas.faute, fait.sortie);
                    assert.equal(r.raison, '', `${qui}, ${x}: the replay and what the module printed differ`);
                    etat = r.etat;
                    octets += fait.sortie;
                }
                sorties[genre] = octets;
            }
            assert.equal(sorties.jumeau, sorties.simple, `${qui}: the twin prints otherwise`);
            if (cas.defini) {
                const script = [`f ${FAUTES.indexOf(cas.faute) + 1}`, 'c 3 7 8', ...cas.retirer.map((x) => `r ${x}`), ''].join('\n');
                const natif_ = spawnSync(natif, { input: script, encoding: 'latin1' });
                assert.equal(natif_.status, 0, `${qui}: the native entry failed`);
                assert.equal(sorties.simple, natif_.stdout, `${qui}: the web build prints otherwise than the native one`);
            }
        }
    });

    // Each mistake's removals read from the twin's memory, on the ready cases and on random
    // lists: what the replay says the memory must show, as far as the replay goes; and, where
    // it goes to the end, the memory after, given back blocks, links that dangle, blocks lost
    // and the backward reading included, is the replay's.
    test('the classic mistakes: their memory, read from the twin, is their replay\'s as far as it goes, on the ready cases and 150 random lists', async (t) => {
        const { default: creerModule } = await importer('suppression.js');
        const { creerLabo } = await import('../site/labo.mjs');
        const { FAUTES, rejouerLeCode } = await import('../site/pas.mjs');
        const { atteignables, enBlocs, enversEnMots } = await import('../site/tas.mjs');
        const { selonLeRejeuFautif } = await import('../banc/memoire.mjs');
        const { CAS_DES_FAUTES } = await import('../banc/cas-des-fautes.mjs');
        const sites = JSON.parse(fs.readFileSync(path.join(trace, 'sites.json'), 'utf8'));
        const code = fs.readFileSync(path.join(trace, 'suppression.wasm'));
        // The memory as far as it is defined: the blocks still allocated, with their fields, and
        // those given back, without theirs.
        const defini = (etat) => ({
            tete: etat.tete,
            blocs: etat.blocs.map(({ bloc, val, precedent, suivant, libere }) => (libere ? { bloc, libere } : { bloc, val, precedent, suivant, libere })),
        });
        const { hasard, entier } = generateur(20270103);
        const cas = [
            ...CAS_DES_FAUTES.map(({ faute, retirer }) => ({ faute, liste: [3, 7, 8], retirer })),
            ...Array.from({ length: 150 }, () => {
                const liste = Array.from({ length: entier(1, 8) }, () => entier(-3, 9));
                if (hasard() < 0.7) {
                    liste.sort((a, b) => a - b);
                }
                return { faute: FAUTES[entier(0, FAUTES.length - 1)], liste, retirer: Array.from({ length: entier(1, 3) }, () => liste[entier(0, liste.length - 1)]) };
            }),
        ];
        const vus = { complets: 0, arretes: 0, acces: 0, nuls: 0, perdus: 0, pendants: 0 };
        for (const [k, { faute, liste, retirer }] of cas.entries()) {
            const traceur = creerTrace();
            const labo = await creerLabo(creerModule, { code, importations: traceur.importations });
            labo.code(faute);
            const appels = [];
            const appeler = (faire, appel) => {
                const debut = traceur.evenements.length;
                const fait = faire();
                appels.push({ appel, evenements: traceur.evenements.slice(debut) });
                return fait;
            };
            appeler(() => labo.construire(liste), 'construire');
            let etat = enBlocs(liste);
            for (const [i, x] of retirer.entries()) {
                const qui = `case ${k} (${faute}, liste ${liste.join(',')}, retirer ${retirer.slice(0, i + 1).join(',')})`;
                if (etat.tete === null) {
                    break;
                }
                const fait = appeler(() => labo.retirer(x), 'retirer');
                const rejeu = rejouerLeCode(etat, x, faute);
                const m = lireLabo(appels, sites).at(-1);
                const r = selonLeRejeuFautif(rejeu);
                if (r.complet) {
                    assert.equal(fait.erreur, undefined, `${qui}: the module stopped`);
                    assert.deepEqual(m.vus, r.vus, `${qui}: the blocks whose val was read`);
                    assert.deepEqual(m.reecritures, r.reecritures, `${qui}: the links rewritten`);
                    assert.equal(m.rendu, r.rendu, `${qui}: the block given back`);
                    assert.deepEqual(m.acces, r.acces, `${qui}: the accesses to blocks given back`);
                    assert.deepEqual(m.nuls, r.nuls, `${qui}: the accesses through a null pointer`);
                    const enMemoire = { ...m.apres, p: undefined };
                    const modele = { ...rejeu.etat, p: undefined };
                    assert.deepEqual(defini(enMemoire), defini(modele), `${qui}: the memory after`);
                    assert.equal(enversEnMots(enMemoire), enversEnMots(modele), `${qui}: the backward reading`);
                    assert.deepEqual([...atteignables(enMemoire)].sort(), [...atteignables(modele)].sort(), `${qui}: the blocks reached`);
                    vus.complets += 1;
                    vus.nuls += r.nuls.length > 0 ? 1 : 0;
                    vus.perdus += modele.blocs.some((b) => !b.libere && !atteignables(modele).has(b.bloc)) ? 1 : 0;
                    vus.pendants += r.reecritures.length > 0 && modele.blocs.some((b) => !b.libere && [b.precedent, b.suivant].some((n) => n !== null && modele.blocs.find((c) => c.bloc === n).libere)) ? 1 : 0;
                    etat = modele;
                    continue;
                }
                // Up to the read that the replay cannot follow: what it says happens, happens
                // first, in that order; where the module stopped on the way (a free that finds
                // the allocator's own words overwritten, say), as far as it got.
                const prefixe = (lus, attendus, quoi) => {
                    const n = fait.erreur === undefined ? attendus.length : Math.min(lus.length, attendus.length);
                    assert.deepEqual(lus.slice(0, n), attendus.slice(0, n), `${qui}: ${quoi}`);
                };
                vus.arretsDuModule = (vus.arretsDuModule ?? 0) + (fait.erreur === undefined ? 0 : 1);
                prefixe(m.vus, r.vus, 'the blocks whose val was read');
                prefixe(m.reecritures, r.reecritures, 'the links rewritten');
                prefixe(m.acces, r.acces, 'the accesses to blocks given back');
                if (r.rendu !== null && fait.erreur === undefined) {
                    assert.equal(m.rendu, r.rendu, `${qui}: the block given back`);
                }
                vus.arretes += 1;
                vus.acces += 1;
                break;
            }
        }
        t.diagnostic(`removals by a mistake compared: ${JSON.stringify(vus)}`);
        for (const quoi of ['complets', 'arretes', 'acces', 'nuls', 'perdus', 'pendants']) {
            assert.ok(vus[quoi] >= 3, `only ${vus[quoi]} removals of the kind ${quoi}`);
        }
    });

    test('gives every block back and prints the program\'s message when memory runs out', { skip: !fs.existsSync(panne) && `no ${panne}` }, () => {
        for (const k of [1, 2, 5]) {
            const r = spawnSync(panne, { input: 'c 3 9 5 1 2\nr 9\n', encoding: 'latin1', env: { ...process.env, SUPPRESSION_PANNE: String(k) } });
            assert.equal(r.stdout, ' Memoire insuffisante\n ', `request ${k} failing: the message alone, and nothing for the removal on the empty list`);
            assert.match(r.stderr, /non liberes 0\n$/, `request ${k} failing: every block given back`);
        }
    });
});
