// The drawings of lists that learners type, in the three engines, at a phone's, a tablet's and
// a desktop's width: Votre liste with wide values, a value twice, a list out of order and
// twelve values, each removing its first, an inner, its last and an absent value, from a
// shared link. At every step of each removal, the step view's drawing is read back from its
// data-* and checked against its geometry (contrat-dessin.mjs) and against the replay's state
// and marks, which trace.test.mjs proves against the compiled program's memory; none of the
// step view's parts moves from one step to the next, and the block under p is in view. The
// region's drawing and caption after each removal too. Screenshots of the first, a middle and
// the last step of each removal at 390 and 1280 px, and of every step of removing 7 from
// 3 7 7 8, go to CAPTURES (build-web/captures), to be looked at. And "Deviner avant de voir",
// clicked through a removal.
//
//   node --test web/test/moteurs-dessin.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { flechesAttendues, lireLeDessin, marquesAttendues } from '../banc/contrat-dessin.mjs';
import { CHAQUE_MOTEUR, MOTEURS, demarrer, sansMoteur } from '../banc/moteurs.mjs';
import { attendre } from '../banc/natif.mjs';
import { servir } from '../banc/navigateur.mjs';
import { questionDuPas, verdict } from '../site/devinette.mjs';
import { rejouer } from '../site/pas.mjs';
import { legendeDe } from '../site/suivi.mjs';
import { enBlocs, enversEnMots, etatApres, memoireApres, pointeurs, texteDEtat } from '../site/tas.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const captures = path.resolve(racine, process.env.CAPTURES ?? 'build-web/captures');
const sansSite = !fs.existsSync(path.join(site, 'index.html')) && `no site built in ${site}`;

// Each list, a short name for its screenshots, and the values removed: its first, an inner,
// its last, and an absent one.
const CAS = [
    ['larges', [-2147483648, 2147483647, 0, -1, 5], [-2147483648, 0, 5, 7]],
    ['doublons', [3, 7, 7, 8], [3, 7, 8, 5]],
    ['desordre', [9, 2, 5, 5, -3, 12], [9, 5, 12, 7]],
    ['douze', [-40, -7, 0, 3, 3, 8, 15, 21, 99, 100, 512, 1024], [-40, 15, 1024, 50]],
];
// The widths and heights, and the cases played at each: at 390×470, a phone's with its
// keyboard open, the dialogue's list and the longest.
const LARGEURS = [[390, 844, CAS], [390, 470, [['dialogue', [3, 7, 8], [3, 7, 8, 5]], CAS[3]]], [820, 1000, CAS], [1280, 800, CAS]];

// What the page shows at a step, and the drawings read back, in one call.
const LIRE = (lettres) => `(() => ({
    titre: document.getElementById('titre-pas').textContent,
    pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas),
    courant: [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step'),
    texte: document.getElementById('dessin-pas').getAttribute('aria-label'),
    lien: document.getElementById('pas-lien').textContent,
    dessin: (${lireLeDessin})('#dessin-pas', ${lettres}),
    // Where the step view's parts are, from its top: none of them moves from step to step.
    places: (() => {
        const haut = document.getElementById('vue-pas').getBoundingClientRect().top;
        return ['pas-precedent', 'pas-suivant', 'pas-tout', 'pas-texte', 'pas-lien', 'pas-ligne', 'dessin-pas', 'source']
            .map((id) => { const r = document.getElementById(id).getBoundingClientRect(); return [id, Math.round(r.top - haut), Math.round(r.height)].join(' '); });
    })(),
    // The sentence, the line of code over the drawing and the block under p, whole in the
    // view together, or what is not.
    pEnVue: (() => {
        const vers = document.querySelector('#dessin-pas [data-de="p"]')?.dataset.vers;
        const bloc = vers === undefined || vers === 'null' ? null : document.querySelector('#dessin-pas [data-bloc="' + vers + '"]');
        const dehors = [['the sentence', document.getElementById('pas-texte')], ['the line', document.getElementById('pas-ligne')], ['the block under p', bloc]]
            .filter(([, e]) => e !== null)
            .map(([quoi, e]) => [quoi, e.getBoundingClientRect()])
            .filter(([, r]) => r.top < 0 || r.bottom > innerHeight)
            .map(([quoi, r]) => quoi + ' from ' + Math.round(r.top) + ' to ' + Math.round(r.bottom));
        return dehors.length === 0 ? 'oui' : dehors.join(', ') + ' in a view ' + innerHeight + ' px high';
    })(),
    // The step buttons and the drawing together in the view.
    ensemble: document.getElementById('dessin-pas').getBoundingClientRect().bottom - document.getElementById('pas-precedent').getBoundingClientRect().top,
    vue: innerHeight,
}))()`;
const REGION = (lettres) => `(() => ({
    dessin: (${lireLeDessin})('#labo-dessin', ${lettres}),
    texte: document.getElementById('labo-dessin').getAttribute('aria-label'),
    legende: document.getElementById('labo-legende').textContent,
    erreur: document.getElementById('labo-erreur').textContent,
}))()`;

// Checks a drawing read back against the state that it must show: where it shows a window
// of the list, the blocks of the window, in a run of places that holds p's block, and their
// arrows, with those of tete and p.
function verifierDessin(lu, etat, reecrits, ordre, qui) {
    assert.deepEqual(lu.fautes, [], `${qui}: the geometry`);
    let vus = ordre;
    if (lu.plus !== null) {
        const [avant, apres] = lu.plus.split(' ').map(Number);
        vus = ordre.slice(avant, ordre.length - apres);
        assert.ok(avant + apres > 0, `${qui}: a window that leaves nothing out`);
        if (etat.p !== undefined && etat.p !== null) {
            assert.ok(vus.includes(etat.p), `${qui}: p's block is out of the window`);
        }
    }
    const montres = etat.blocs.filter((b) => vus.includes(b.bloc));
    const fleches = pointeurs(etat).filter(({ de }) => de === 'tete' || de === 'p' || vus.includes(Number(de.split('.')[0])));
    assert.deepEqual(lu.fleches, flechesAttendues(fleches, reecrits), `${qui}: the arrows`);
    assert.deepEqual(lu.blocs, montres.map(({ bloc, val, libere }) => ({ bloc, nom: `b${bloc}`, val, libere })), `${qui}: the blocks`);
    assert.deepEqual(lu.rangs.flat(), vus, `${qui}: the blocks in rows, in their places' order`);
}

async function jouer(moteur, nom, largeur, hauteur, lesCas, adresse) {
    const onglet = await moteur.ouvrir(adresse, { largeur, hauteur });
    const photographier = (largeur === 390 && hauteur === 844) || largeur === 1280;
    for (const [cas, liste, retraits] of lesCas) {
        for (const x of retraits) {
            const qui = `${nom} ${largeur}×${hauteur}, ${liste.join(' ')} less ${x}`;
            const rejeu = rejouer(liste, x);
            const formes = rejeu.pas.map((p) => p.forme);
            const avant = memoireApres(null, null, liste);
            const message = { type: rejeu.trouve ? 'reussie' : 'absente', valeur: x };
            const apres = memoireApres(avant, message, rejeu.apres);
            // The same document each time: a link that changes only its fragment plays its case.
            await onglet.aller(`${adresse}#liste=${liste.join(',')}&retirer=${x}`);
            const titre = `Pas à pas, retrait de ${x} dans votre liste`;
            const debut = await attendre(() => onglet.evaluer(LIRE(12)), (v) => v.titre === titre && v.pas.join() === formes.join() && v.courant === -1);
            assert.deepEqual([debut.titre, debut.pas], [titre, formes], `${qui}: the step view`);
            // The region after the removal: its drawing, with the block given back in its place,
            // and its caption.
            const region = await attendre(() => onglet.evaluer(REGION(12)), (r) => r.texte === texteDEtat(etatApres(apres), { envers: true }) && r.dessin.fautes.length === 0);
            assert.equal(region.erreur, '', `${qui}: no error`);
            verifierDessin(region.dessin, etatApres(apres), apres.reecrits, apres.places, `${qui}, the region`);
            // The caption, then the list read backwards along precedent, which the program leaves
            // as the list read forwards.
            const envers = rejeu.apres.length === 0 ? '' : ` À l’envers par precedent : ${rejeu.apres.toReversed().join(' ')}.`;
            assert.equal(region.legende, legendeDe(apres, message, 'La liste que le code vient de construire.') + envers, `${qui}: the region's caption`);
            // Every step, from the list's keys, as a keyboard user steps.
            const etats = [enBlocs(liste), ...rejeu.pas.map((p) => p.etat)];
            let places = null;
            for (let k = -1; k < rejeu.pas.length; k++) {
                const pas = rejeu.pas[k];
                if (k >= 0) {
                    await onglet.evaluer("(document.getElementById('pas').focus({ preventScroll: true }), 0)");
                    await onglet.touche('ArrowRight');
                }
                const attendu = texteDEtat(etats[k + 1], pas);
                const v = await attendre(() => onglet.evaluer(LIRE(12)), (w) => w.courant === k && w.texte === attendu && w.dessin.fautes.length === 0);
                const ici = `${qui}, step ${k + 1} (${pas?.forme ?? 'before'})`;
                assert.equal(v.courant, k, ici);
                assert.equal(v.texte, attendu, `${ici}: the text alternative`);
                if (k === rejeu.pas.length - 1) {
                    assert.equal(v.lien, `${enversEnMots(pas.etat)}.`, `${ici}: the list read backwards at the last step`);
                }
                verifierDessin(v.dessin, etats[k + 1], pas?.reecrits ?? [], liste.map((_, i) => i), ici);
                assert.deepEqual(v.dessin.marques, marquesAttendues(pas), `${ici}: the marks`);
                places ??= v.places;
                assert.deepEqual(v.places, places, `${ici}: the step view's parts moved`);
                if (k >= 0) {
                    assert.equal(v.pEnVue, 'oui', `${ici}: out of view`);
                }
                if (largeur === 1280 && cas === 'douze') {
                    assert.ok(v.ensemble <= v.vue, `${ici}: the step buttons and the drawing of twelve blocks take ${v.ensemble} px of a view ${v.vue} px high`);
                }
                const milieu = Math.floor(rejeu.pas.length / 2);
                if (photographier && (k === 0 || k === milieu || k === rejeu.pas.length - 1 || (cas === 'doublons' && x === 7))) {
                    await onglet.capture(path.join(captures, `dessin-${nom}-${largeur}-${cas}-${x}-${k + 1}.png`));
                }
            }
        }
    }
    assert.deepEqual(await onglet.erreurs(), []);
    await onglet.fermer();
}

// "Deviner avant de voir" on removing 7 from 3 7 7 8, clicked as a user does: each step asked
// first, answered right at even steps and wrong at odd ones, the verdict then the step, and the
// count at the end.
const DEVINETTE = `(() => ({
    courant: [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step'),
    question: document.getElementById('pas-question').textContent,
    choix: [...document.querySelectorAll('#pas-choix button')].map((b) => b.dataset.choix),
    verdict: document.getElementById('pas-verdict').textContent,
    annonce: document.getElementById('pas-annonce').textContent,
    // What Pas précédent and the current step say after their names: a guess's verdict.
    decrit: document.getElementById('pas-verdict-dit').textContent,
    decrits: [document.getElementById('pas-precedent'), document.querySelector('#pas [aria-current="step"]')].map((e) => e?.getAttribute('aria-describedby') ?? null),
}))()`;

async function deviner(moteur, nom, largeur, hauteur, adresse) {
    const onglet = await moteur.ouvrir(`${adresse}#liste=3,7,7,8&retirer=7`, { largeur, hauteur });
    const { pas } = rejouer([3, 7, 7, 8], 7);
    await attendre(() => onglet.evaluer(DEVINETTE), (v) => v.courant === -1 && v.choix.length === 0);
    await attendre(() => onglet.evaluer("document.querySelectorAll('#pas li').length"), (n) => n === pas.length);
    await onglet.cliquer('#pas-deviner');
    let justes = 0;
    for (const [k, etape] of pas.entries()) {
        const qui = `${nom} ${largeur}×${hauteur}, guessing ${etape.forme}`;
        await onglet.cliquer('#pas-suivant');
        const q = questionDuPas(etape, [0, 1, 2, 3]);
        const demande = await attendre(() => onglet.evaluer(DEVINETTE), (v) => v.question === q.texte && v.choix.length === q.choix.length);
        assert.deepEqual([demande.courant, demande.question, demande.choix], [k - 1, q.texte, q.choix.map((c) => c.cle)], `${qui}: asked first`);
        const cle = k % 2 === 0 ? q.juste : q.choix.find((c) => c.cle !== q.juste).cle;
        justes += cle === q.juste ? 1 : 0;
        await onglet.cliquer(`#pas-choix button[data-choix="${cle}"]`);
        const v = verdict(q, cle);
        const fin = k === pas.length - 1;
        const bilan = `Sur ${pas.length} pas demandés, ${justes} devinés juste.`;
        // Said before the step, by the live region; at the last step, with the count, by Pas
        // précédent, which takes the focus, as its description.
        const attendu = fin
            ? { courant: k, verdict: `${v.texte} ${bilan}`, annonce: '', decrit: `${v.dit} ${etape.dit} ${bilan}` }
            : { courant: k, verdict: v.texte, annonce: `${v.dit} ${etape.dit}`, decrit: '' };
        const lu = (w) => ({ courant: w.courant, verdict: w.verdict, annonce: w.annonce, decrit: w.decrit });
        const joue = await attendre(() => onglet.evaluer(DEVINETTE), (w) => JSON.stringify(lu(w)) === JSON.stringify(attendu));
        assert.deepEqual(lu(joue), attendu, `${qui}: the verdict, then the step`);
    }
    assert.deepEqual(await onglet.erreurs(), []);
    await onglet.fermer();
}

describe('the drawings of the lists that learners type, in three engines', { ...CHAQUE_MOTEUR, skip: sansSite }, () => {
    let serveur;
    before(async () => {
        fs.mkdirSync(captures, { recursive: true });
        serveur = await servir(site);
    });
    after(() => serveur?.fermer());

    for (const nom of MOTEURS) {
        test(nom, { skip: sansMoteur(nom) }, async () => {
            const moteur = await demarrer(nom);
            try {
                for (const [largeur, hauteur, cas] of LARGEURS) {
                    await jouer(moteur, nom, largeur, hauteur, cas, serveur.adresse);
                }
                for (const [largeur, hauteur] of [[390, 844], [1280, 800]]) {
                    await deviner(moteur, nom, largeur, hauteur, serveur.adresse);
                }
            } finally {
                await moteur.fermer();
            }
        });
    }
});
