// The page in the three engines that its users' browsers are made of: Chromium, Firefox and
// WebKit, Safari's engine, which every iPad runs. In each, the same case, as a person does
// it: the first prompt before any key, a dialogue typed (a removal, an absent value,
// Backspace, the last read) whose transcript must equal what the native program shows on a
// real terminal (tmux), the drawing's text alternative after each answer, "Fin de l'entrée",
// "Relancer", the seven cases of the step view, "Votre liste" with its five ready cases and a
// shared link, and no error. Screenshots at a phone's, a tablet's and a desktop's width go to
// CAPTURES (build-web/captures).
//
//   node --test web/test/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { servir } from '../banc/navigateur.mjs';
import { CHAQUE_MOTEUR, MOTEURS, demarrer, sansMoteur } from '../banc/moteurs.mjs';
import { Natif, apresLesTouches, attendre, nettoyer, sansTmux } from '../banc/natif.mjs';
import { CAS_DES_PAS } from '../banc/cas-des-pas.mjs';
import { flechesAttendues, lireLeDessin, marquesAttendues } from '../banc/contrat-dessin.mjs';
import { lirePng } from '../banc/png.mjs';
import { apresImages } from '../banc/images.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const programme = path.resolve(racine, process.env.PROGRAMME ?? 'build/suppression');
const captures = path.resolve(racine, process.env.CAPTURES ?? 'build-web/captures');
const laboNatif = path.resolve(racine, process.env.LABO_NATIF ?? 'build/tests/labo_natif');
const sansSite = !fs.existsSync(path.join(site, 'index.html')) && `no site built in ${site}`;

const LIGNES = `(document.getElementById('journal').textContent + document.getElementById('reponse').value)`;
const ALTERNATIVE = `document.getElementById('dessin').getAttribute('aria-label')`;
const ETAT = `document.getElementById('etat').textContent`;
const invite = (l) => l.at(-1)?.startsWith('Quel element vous voulez supprimer :');

// Each step: the keys, and the drawing's text alternative once they are handled.
const ETAPES = [
    [['7', 'Enter'], 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 3'],
    [['5', 'Enter'], 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 3'],
    [['9', 'Backspace', '3', 'Enter'], 'tete pointe sur 8. Après 8, null. À l’envers par precedent, 8'],
    // The list is empty: the closing text, and the last read waits.
    [['8', 'Enter'], 'tete vaut null, la liste est vide'],
];

// The seven cases of the step view at a desktop's, a tablet's and a phone's width: the steps
// it gives, and Pas suivant and Pas précédent through them, each step marked current in turn.
// At every step, and after every answer in the main drawing, what is drawn is read back from
// its data-* and checked against its geometry (contrat-dessin.mjs): arrow for arrow, the
// state that the replay gives, which trace.test.mjs proves equal to the compiled program's
// memory, and the step's marks; each arrow from its field onto its target's outline; p unlike
// a rewritten link; none of the step view's parts moving; p's block in view; no line of the
// code box broken.

// The clicks that Pas suivant has heard since this was first evaluated in the page.
const COMPTER_LES_CLICS = (id = 'pas-suivant') => `(() => {
    window.__clics ??= {};
    if (window.__clics['${id}'] === undefined) {
        window.__clics['${id}'] = 0;
        document.getElementById('${id}').addEventListener('click', () => { window.__clics['${id}'] += 1; });
    }
    return window.__clics['${id}'];
})()`;

// Resolves once the tab has painted `n` more frames: a flag set by the last one, read back,
// since not every driver waits for a promise that the page returns.
async function images(onglet, n) {
    await onglet.evaluer(`(window.__images = false, ${apresImages(n)}.then(() => { window.__images = true; }), 0)`);
    await attendre(() => onglet.evaluer('window.__images'), (v) => v === true);
}

async function jouerLesPas(moteur, nom, largeur) {
    const { rejouer } = await import('../site/pas.mjs');
    const { enBlocs, etatApres, pointeurs, texteDEtat } = await import('../site/tas.mjs');
    const { memoireApres } = await import('../site/tas.mjs');
    const onglet = await moteur.ouvrir(adresseDuSite, { largeur, hauteur: 1100 });
    const lignes = async () => nettoyer((await onglet.evaluer(LIGNES)).split('\n'));
    const vue = () => onglet.evaluer(`({
        pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas),
        courant: [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step'),
        texte: document.getElementById('dessin-pas').getAttribute('aria-label'),
        principal: document.getElementById('dessin').getAttribute('aria-label'),
    })`);
    const lire = (selecteur) => onglet.evaluer(`(${lireLeDessin})('${selecteur}', 12)`);
    // Checks a drawing against the state that it must show, and a step's drawing against the
    // step's marks; its blocks in rows, in the order of their places.
    // The drawing is read once it has settled: a resize of the window that the engine applies
    // late is drawn at the next frame.
    const verifier = async (selecteur, etat, reecrits, qui, { pas = undefined, ordre = undefined } = {}) => {
        const lu = await attendre(() => lire(selecteur), (l) => l.fautes.length === 0);
        assert.deepEqual(lu.fautes, [], `${qui}: the geometry, in a window ${await onglet.evaluer('innerWidth')} px wide`);
        assert.deepEqual(lu.fleches, flechesAttendues(pointeurs(etat), reecrits), `${qui}: the arrows`);
        assert.deepEqual(lu.blocs, etat.blocs.map(({ bloc, val, libere }) => ({ bloc, nom: `b${bloc}`, val, libere })), `${qui}: the blocks`);
        assert.deepEqual(lu.marques, marquesAttendues(pas), `${qui}: the marks`);
        if (ordre !== undefined && lu.plus === null) {
            assert.deepEqual(lu.rangs.flat(), ordre, `${qui}: the blocks in rows, in their places' order`);
        }
        if (lu.traits.p !== undefined && lu.traits.reecrit !== undefined) {
            assert.notEqual(lu.traits.p, lu.traits.reecrit, `${qui}: p is drawn like a rewritten link`);
        }
        return lu;
    };
    // Where the step view's parts are, from its top: none of them moves from step to step.
    const PLACES = `(() => {
        const haut = document.getElementById('vue-pas').getBoundingClientRect().top;
        return ['pas-precedent', 'pas-suivant', 'pas-tout', 'pas-texte', 'pas-lien', 'pas-ligne', 'dessin-pas', 'source']
            .map((id) => { const r = document.getElementById(id).getBoundingClientRect(); return [id, Math.round(r.top - haut), Math.round(r.height)].join(' '); });
    })()`;
    // The block under p, whole in the view.
    const P_EN_VUE = `(() => {
        const vers = document.querySelector('#dessin-pas [data-de="p"]')?.dataset.vers;
        const bloc = vers === undefined || vers === 'null' ? null : document.querySelector(\`#dessin-pas [data-bloc="\${vers}"]\`);
        if (bloc === null) { return 'oui'; }
        const r = bloc.getBoundingClientRect();
        return r.top >= 0 && r.bottom <= innerHeight ? 'oui' : \`from \${r.top} to \${r.bottom} in a view \${innerHeight} px high, scrolled to \${scrollY}\`;
    })()`;
    // No line of the code box is broken: each is one row, scrolled sideways if need be.
    // Its text without the line's own end, on one row.
    const LIGNES_ENTIERES = `[...document.querySelectorAll('#source .ligne')].filter((l) => {
        const r = document.createRange();
        r.setStart(l.firstChild, 0);
        r.setEnd(l.firstChild, l.firstChild.length - 1);
        return new Set([...r.getClientRects()].map((b) => Math.round(b.top))).size > 1;
    }).map((l) => l.textContent)`;
    await attendre(lignes, invite);
    await onglet.cliquer('#journal');
    let memoire = memoireApres(null, null, [3, 7, 8]);
    for (const [valeur, attendus] of CAS_DES_PAS) {
        if (valeur === null) {
            const relancee = (l) => invite(l) && l.filter((x) => x.startsWith('Quel')).length === 1;
            await onglet.cliquer('#relancer');
            let relance = await attendre(lignes, relancee, 10_000);
            if (!relancee(relance)) {
                // A click that the driver lost under load, which the page never heard: said, and
                // made again once.
                console.log(`${nom} ${largeur} px: the click on Relancer had no effect in 10 s; clicked again`);
                await onglet.cliquer('#relancer');
                relance = await attendre(lignes, relancee);
            }
            assert.ok(invite(relance) && relance.filter((x) => x.startsWith('Quel')).length === 1, `${nom}: Relancer starts the run again: ${JSON.stringify(relance.slice(-3))}`);
            assert.deepEqual(await onglet.evaluer("[...document.querySelectorAll('#pas li')].length"), 0, `${nom}: Relancer empties the step view`);
            memoire = memoireApres(null, null, [3, 7, 8]);
            await onglet.cliquer('#journal');
            continue;
        }
        const x = Number(valeur);
        const rejeu = rejouer(memoire.valeurs, x, memoire.numeros);
        const avant = memoire;
        memoire = memoireApres(avant, { type: rejeu.trouve ? 'reussie' : 'absente', valeur: x }, rejeu.apres);
        await onglet.taper(valeur);
        await onglet.touche('Enter');
        const principal = etatApres(memoire);
        const chargee = await attendre(vue, (v) => v.pas.join() === attendus.join() && v.principal === texteDEtat(principal, { envers: true }));
        assert.deepEqual(chargee.pas, attendus, `the steps of ${valeur}, the console ending ${JSON.stringify((await lignes()).slice(-4))}, the focus on #${await onglet.evaluer('document.activeElement.id')}`);
        await verifier('#dessin', principal, memoire.reecrits, `${nom} ${largeur} px, the drawing after ${valeur}`, { ordre: memoire.places });
        assert.deepEqual(await onglet.evaluer(LIGNES_ENTIERES), [], `${nom} ${largeur} px: lines of the code box broken`);
        let places = null;
        const etats = [enBlocs(avant.valeurs, avant.numeros), ...rejeu.pas.map((pas) => pas.etat)];
        for (let k = -1; k < attendus.length; k++) {
            if (k >= 0) {
                // A click that the driver lost under load, which the page never heard (its
                // count of clicks on the button is unchanged), is said, and made again once; a
                // click that the page heard and that did not move fails below.
                const clics = await onglet.evaluer(COMPTER_LES_CLICS());
                await onglet.cliquer('#pas-suivant');
                const bouge = await attendre(vue, (w) => w.courant === k, 10_000);
                if (bouge.courant !== k && await onglet.evaluer(COMPTER_LES_CLICS()) === clics) {
                    console.log(`${nom} ${largeur} px, ${valeur}: the click on Pas suivant for step ${k} reached no handler in 10 s; clicked again`);
                    await onglet.cliquer('#pas-suivant');
                }
            }
            const etat = etats[k + 1];
            const texte = texteDEtat(etat, rejeu.pas[k]);
            const v = await attendre(vue, (w) => w.courant === k && w.texte === texte);
            assert.equal(v.courant, k, `${valeur}, step ${k}`);
            assert.equal(v.texte, texte, `${valeur}, step ${k}: the text alternative`);
            const qui = `${nom} ${largeur} px, ${valeur}, step ${k} (${attendus[k] ?? 'before'})`;
            await verifier('#dessin-pas', etat, rejeu.pas[k]?.reecrits ?? [], qui, { pas: rejeu.pas[k], ordre: avant.numeros });
            const ici = await onglet.evaluer(PLACES);
            places ??= ici;
            assert.deepEqual(ici, places, `${qui}: the step view's parts moved`);
            assert.equal(await onglet.evaluer(P_EN_VUE), 'oui', `${qui}: the block under p is out of view`);
            const gardee = (valeur === '7' && (k === 5 || k === 6)) || (valeur === '3' && attendus[k]?.startsWith('tete'));
            if (gardee || (valeur === '7' && k >= 0)) {
                // The step's sentence at the top of the window, its drawing and code under it.
                await onglet.evaluer("document.getElementById('pas-texte').scrollIntoView({ block: 'start' })");
                const chemin = path.join(captures, gardee ? `pas-${nom}-${largeur}-${valeur}-${k + 1}.png` : `.pas-${nom}.png`);
                // The marked line is painted, as the screen shows it, whatever the scroll of the
                // code box has just jumped. Its box is read on both sides of the screenshot,
                // which is taken again until the page has not moved in between.
                let marque;
                for (let essai = 0; essai < 5; essai++) {
                    // What the screenshot shows is a frame painted after the scroll: two frames
                    // are let go by first, which a loaded machine can delay.
                    await images(onglet, 2);
                    const avant = JSON.stringify(await onglet.evaluer(LIGNE_MARQUEE));
                    await onglet.capture(chemin);
                    marque = await onglet.evaluer(LIGNE_MARQUEE);
                    if (JSON.stringify(marque) === avant) {
                        break;
                    }
                }
                const part = partPeinte(lirePng(fs.readFileSync(chemin)), marque);
                if (part <= 0.3) {
                    fs.copyFileSync(chemin, path.join(captures, `echec-${nom}-${largeur}-${valeur}-${k + 1}.png`));
                }
                assert.ok(part > 0.3, `${nom} ${largeur} px, ${valeur}, step ${k + 1}: the marked line shows its colour on ${(100 * part).toFixed(0)}% of its box ${JSON.stringify(marque)}, kept as echec-*.png`);
                if (!gardee) {
                    fs.rmSync(chemin);
                }
            }
        }
        // A click lost under load, as for Pas suivant above, is made again once.
        const clics = await onglet.evaluer(COMPTER_LES_CLICS('pas-precedent'));
        await onglet.cliquer('#pas-precedent');
        let recule = await attendre(vue, (v) => v.courant === attendus.length - 2, 10_000);
        if (recule.courant !== attendus.length - 2 && await onglet.evaluer(COMPTER_LES_CLICS('pas-precedent')) === clics) {
            console.log(`${nom} ${largeur} px, ${valeur}: the click on Pas précédent reached no handler in 10 s; clicked again`);
            await onglet.cliquer('#pas-precedent');
            recule = await attendre(vue, (v) => v.courant === attendus.length - 2);
        }
        assert.equal(recule.courant, attendus.length - 2);
        await onglet.cliquer('#journal');
    }
    // A transcript long enough to scroll keeps the banner on one row where it fits, the
    // scrollbar's width kept from the start.
    if (largeur >= 1280) {
        const avant = (await lignes()).filter((l) => l.startsWith('Quel')).length;
        for (let i = 0; i < 12; i++) {
            await onglet.taper('5');
            await onglet.touche('Enter');
        }
        await attendre(lignes, (l) => l.filter((x) => x.startsWith('Quel')).length === avant + 12 && invite(l));
        const banniere = await onglet.evaluer(`(() => {
            const journal = document.getElementById('journal');
            const noeud = journal.querySelector('.bloc span').firstChild;
            const range = document.createRange();
            range.setStart(noeud, 0);
            range.setEnd(noeud, noeud.textContent.indexOf('\\n') - 1);
            return { defile: journal.scrollHeight > journal.clientHeight, rangees: Math.round(range.getBoundingClientRect().height / parseFloat(getComputedStyle(journal).lineHeight)) };
        })()`);
        assert.deepEqual(banniere, { defile: true, rangees: 1 }, `${nom}: the banner once the transcript scrolls`);
    }
    assert.deepEqual(await onglet.erreurs(), []);
    await onglet.fermer();
}
let adresseDuSite;

// The boxes that a phone's view must show, in the view's own coordinates: the field, the last
// row of its prompt, the status line, the drawing and the band at the bottom that holds it.
const BOITES = `(() => {
    const b = (e) => { const r = e.getBoundingClientRect(); return { haut: r.top, bas: r.bottom }; };
    const champ = document.getElementById('reponse');
    // The transcript's last text, which ends with the prompt.
    const texte = document.getElementById('sortie').lastElementChild.lastChild.firstChild;
    const range = document.createRange();
    range.setStart(texte, Math.max(0, texte.length - 12));
    range.setEnd(texte, texte.length);
    const rangees = range.getClientRects();
    return {
        vue: innerHeight,
        champ: b(champ),
        invite: b({ getBoundingClientRect: () => rangees[rangees.length - 1] }),
        etat: b(document.getElementById('etat')),
        dessin: b(document.getElementById('dessin')),
        bande: b(document.querySelector('.liste')),
        fin: b(document.getElementById('fin')),
        relancer: b(document.getElementById('relancer')),
    };
})()`;

// Where the banner and the first list line are, and the bottom of what is in view.
const DEBUT_DU_JOURNAL = `(() => {
    // The box of the first occurrence of a text in the transcript's text nodes.
    const boite = (cherche) => {
        const marcheur = document.createTreeWalker(document.getElementById('journal'), NodeFilter.SHOW_TEXT);
        for (let n = marcheur.nextNode(); n; n = marcheur.nextNode()) {
            const i = n.textContent.indexOf(cherche);
            if (i >= 0) {
                const r = document.createRange();
                r.setStart(n, i);
                r.setEnd(n, i + cherche.length);
                const b = r.getBoundingClientRect();
                return { haut: b.top, bas: b.bottom };
            }
        }
        return { haut: -1, bas: Infinity };
    };
    const bande = document.querySelector('.liste');
    const collee = getComputedStyle(bande).position === 'sticky';
    return { banniere: boite('Vouz'), liste: boite("L'etat de la liste est :  3  7  8"), limite: Math.min(innerHeight, collee ? bande.getBoundingClientRect().top : innerHeight) };
})()`;

// On a phone, its keyboard open (390×470) or not (390×844): after each answer and at the end,
// the field with its prompt, the status line and the drawing are in view at once, none under
// the band of the drawing; the buttons come into view by a scroll that leaves the field in
// view; the drawing keeps one height.
async function auTelephone(moteur, nom, largeur, hauteur) {
    const onglet = await moteur.ouvrir(adresseDuSite, { largeur, hauteur });
    const lignes = async () => nettoyer((await onglet.evaluer(LIGNES)).split('\n'));
    await attendre(lignes, invite);
    await onglet.cliquer('#journal');
    const hauteurs = new Set();
    for (const [valeur, pret] of [['7', (e) => /attend votre/.test(e)], ['3', (e) => /attend votre/.test(e)], ['8', (e) => /dernière réponse/.test(e)], ['x', (e) => /terminé/.test(e)]]) {
        const avant = (await onglet.evaluer(LIGNES)).length;
        await onglet.taper(valeur);
        await onglet.touche('Enter');
        await attendre(async () => [(await onglet.evaluer(LIGNES)).length, await onglet.evaluer(ETAT)], ([n, e]) => n > avant + 2 && pret(e));
        const qui = `${nom} ${largeur}×${hauteur}, after ${valeur}`;
        // The view has settled once two reads two frames apart agree.
        let b = await onglet.evaluer(BOITES);
        for (let essai = 0; essai < 20; essai++) {
            await images(onglet, 2);
            const encore = await onglet.evaluer(BOITES);
            if (JSON.stringify(encore) === JSON.stringify(b)) {
                break;
            }
            b = encore;
        }
        const enVue = (quoi) => b[quoi].haut >= -0.5 && b[quoi].bas <= Math.min(b.vue, b.bande.haut) + 0.5;
        for (const quoi of ['champ', 'invite', 'etat']) {
            assert.ok(enVue(quoi), `${qui}: the ${quoi} at ${JSON.stringify(b[quoi])}, the drawing's band from ${b.bande.haut}, the view ${b.vue} px high`);
        }
        assert.ok(b.dessin.haut >= -0.5 && b.dessin.bas <= b.vue + 0.5, `${qui}: the drawing at ${JSON.stringify(b.dessin)}`);
        hauteurs.add(Math.round(b.dessin.bas - b.dessin.haut));
        // The buttons, by a scroll that leaves the field in view: scrolled as a user does, by
        // what still hides them, until they show.
        let defilement = 0;
        const apres = await attendre(async () => {
            const x = await onglet.evaluer(BOITES);
            const reste = Math.max(0, x.relancer.bas - Math.min(x.vue, x.bande.haut) + 4);
            if (reste > 0.5) {
                defilement += reste;
                await onglet.evaluer(`(scrollBy(0, ${reste}), 0)`);
            }
            return x;
        }, (x) => x.relancer.bas <= Math.min(x.vue, x.bande.haut) + 0.5, 3000);
        assert.ok(apres.relancer.bas <= Math.min(apres.vue, apres.bande.haut) + 0.5 && apres.fin.haut >= 0, `${qui}: the buttons at ${JSON.stringify(apres.fin)}, ${JSON.stringify(apres.relancer)}`);
        assert.ok(apres.champ.haut >= 0, `${qui}: the field at ${JSON.stringify(apres.champ)} once the buttons are in view, scrolled by ${defilement}: ${JSON.stringify(apres)}`);
        await onglet.evaluer(`(scrollBy(0, ${-defilement}), 0)`);
        if (valeur === '3') {
            await onglet.capture(path.join(captures, `telephone-${nom}-${largeur}x${hauteur}.png`));
        }
    }
    assert.equal(hauteurs.size, 1, `${nom} ${largeur}×${hauteur}: the drawing's heights ${[...hauteurs]}`);
    // Relancer, reached by a scroll: the new run's banner and its list 3 7 8 in view, above the
    // band of the drawing.
    await onglet.cliquer('#relancer');
    await attendre(lignes, (l) => invite(l) && l.filter((x) => x.startsWith('Quel')).length === 1);
    const debut = await attendre(() => onglet.evaluer(DEBUT_DU_JOURNAL), (d) => d.banniere.haut >= 0 && d.liste.bas <= d.limite);
    assert.ok(debut.banniere.haut >= 0 && debut.liste.bas <= debut.limite, `${nom} ${largeur}×${hauteur}, after Relancer: the banner at ${JSON.stringify(debut.banniere)}, the list at ${JSON.stringify(debut.liste)}, the view to ${debut.limite}`);
    assert.deepEqual(await onglet.erreurs(), []);
    await onglet.fermer();
}

// The box of the code's marked line, within the code box, in the screenshot's pixels, and
// the colour that marks it.
const LIGNE_MARQUEE = `(() => {
    const ligne = document.querySelector('#source .courante');
    const r = ligne.getBoundingClientRect();
    const s = document.getElementById('source').getBoundingClientRect();
    const d = devicePixelRatio;
    return {
        gauche: Math.round(d * Math.max(r.left, s.left)), droite: Math.round(d * Math.min(r.right, s.right)),
        haut: Math.round(d * Math.max(r.top, s.top)), bas: Math.round(d * Math.min(r.bottom, s.bottom)),
        fond: getComputedStyle(ligne).backgroundColor.match(/\\d+/g).slice(0, 3).map(Number),
    };
})()`;

// "Votre liste": the five ready cases, each with a removal typed, then a shared link. After
// each build and removal, what the region's log holds must be the bytes of the native build of
// the same entry on the same calls; its drawing, read back from its data-* and checked against
// its geometry, the model's state; the step view the replay's steps; and its remarks those of
// the model.
const CAS_PRETS = [
    ['3 7 8', 7, ''],
    ['3 9 5', 5, 'Cette liste n’est pas triée. La recherche s’arrête à la première valeur plus grande que celle cherchée. 5 est pourtant dans la liste, la recherche suppose la liste triée.'],
    ['3 7 7 8', 7, ''],
    ['-5 0 100', 100, ''],
    ['8', 8, ''],
];
const SORTIE_DU_LABO = `document.getElementById('labo-sortie').textContent`;
const REGION = `({
    sortie: ${SORTIE_DU_LABO},
    erreur: document.getElementById('labo-erreur').textContent,
    remarque: document.getElementById('labo-remarque').textContent,
    pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas),
    texte: document.getElementById('labo-dessin').getAttribute('aria-label'),
})`;
const octetsDuLabo = (appels) => spawnSync(laboNatif, { input: `${appels.join('\n')}\n`, encoding: 'latin1' }).stdout;

async function jouerLeLabo(moteur, nom, largeur) {
    const { rejouer } = await import('../site/pas.mjs');
    const { etatApres, pointeurs, texteDEtat } = await import('../site/tas.mjs');
    const { memoireApres } = await import('../site/tas.mjs');
    const onglet = await moteur.ouvrir(adresseDuSite, { largeur, hauteur: 1000 });
    await attendre(async () => nettoyer((await onglet.evaluer(LIGNES)).split('\n')), invite);
    // The region after a build and its removals, each value of `retirer` removed in turn.
    const verifier = async (valeurs, retirer, qui) => {
        const appels = [`c ${valeurs.join(' ')}`, ...retirer.map((x) => `r ${x}`)];
        let memoire = memoireApres(null, null, valeurs);
        let rejeu = null;
        for (const x of retirer) {
            rejeu = rejouer(memoire.valeurs, x, memoire.numeros);
            memoire = memoireApres(memoire, { type: rejeu.trouve ? 'reussie' : 'absente', valeur: x }, rejeu.apres);
        }
        const etat = etatApres(memoire);
        const octets = octetsDuLabo(appels);
        const vu = await attendre(() => onglet.evaluer(REGION), (r) => r.sortie === octets && r.texte === texteDEtat(etat, { envers: true }));
        assert.equal(vu.sortie, octets, `${qui}: the log holds what the list unit printed`);
        assert.equal(vu.erreur, '', `${qui}: no error`);
        if (rejeu !== null) {
            assert.deepEqual(vu.pas, rejeu.pas.map((p) => p.forme), `${qui}: the steps of the last removal`);
        }
        const lu = await attendre(() => onglet.evaluer(`(${lireLeDessin})('#labo-dessin', 12)`), (l) => l.fautes.length === 0);
        assert.deepEqual(lu.fautes, [], `${qui}: the geometry`);
        assert.deepEqual(lu.fleches, flechesAttendues(pointeurs(etat), memoire.reecrits), `${qui}: the arrows`);
        assert.deepEqual(lu.blocs, etat.blocs.map(({ bloc, val, libere }) => ({ bloc, nom: `b${bloc}`, val, libere })), `${qui}: the blocks`);
        assert.deepEqual(lu.rangs.flat(), memoire.places, `${qui}: the blocks in rows, in their places' order`);
        return vu;
    };
    for (const [valeurs, x, remarque] of CAS_PRETS) {
        const liste = valeurs.split(' ').map(Number);
        const qui = `${nom} ${largeur} px, the case ${valeurs}`;
        await onglet.cliquer(`[data-cas="${valeurs}"]`);
        await verifier(liste, [], `${qui}, built`);
        await onglet.evaluer(`(document.getElementById('labo-x').value = '', 0)`);
        await onglet.cliquer('#labo-x');
        await onglet.taper(String(x));
        await onglet.touche('Enter');
        const vu = await verifier(liste, [x], `${qui}, ${x} removed`);
        assert.equal(vu.remarque, remarque, `${qui}: the remark`);
    }
    // A removal on the list that the last case emptied: refused, and nothing printed.
    await onglet.cliquer('#labo-retirer button');
    assert.equal(await attendre(() => onglet.evaluer(`document.getElementById('labo-erreur').textContent`), (t) => t !== ''), 'La liste est vide, rien à retirer.');
    assert.equal(await onglet.evaluer(SORTIE_DU_LABO), octetsDuLabo(['c 8', 'r 8']), 'nothing is printed for an empty list');
    // A shared link, opened in the same tab: the list built, its removals played.
    await onglet.aller(`${adresseDuSite}#liste=3,9,5&retirer=5,9`);
    await verifier([3, 9, 5], [5, 9], `${nom} ${largeur} px, the link #liste=3,9,5&retirer=5,9`);
    assert.deepEqual(await onglet.erreurs(), []);
    await onglet.fermer();
}

// The part of a box, its edges left out, whose pixels have the colour `fond`.
function partPeinte(image, { gauche, droite, haut, bas, fond }) {
    let vus = 0;
    let peints = 0;
    for (let y = haut + 4; y < bas - 4; y++) {
        for (let x = gauche + 4; x < droite - 4; x++) {
            vus += 1;
            if (image.pixel(x, y).every((c, i) => Math.abs(c - fond[i]) <= 6)) {
                peints += 1;
            }
        }
    }
    return vus === 0 ? 0 : peints / vus;
}

// The layout shifts of the page, as CLS counts them (those that no input has just caused),
// from its load on, the buffered ones included: installed once the page is there, read later
// by DECALAGES, null where the engine does not report them.
const OBSERVER_DECALAGES = `(() => {
    window.__decalages = null;
    if (!(PerformanceObserver.supportedEntryTypes ?? []).includes('layout-shift')) {
        return false;
    }
    window.__decalages = 0;
    new PerformanceObserver((liste) => {
        for (const e of liste.getEntries()) {
            if (!e.hadRecentInput) {
                window.__decalages += e.value;
            }
        }
    }).observe({ type: 'layout-shift', buffered: true });
    return true;
})()`;
const DECALAGES = 'window.__decalages';

// Checks the page's shifts so far: at most 0.01, where the engine reports them.
async function verifierDecalages(onglet, qui) {
    const cls = await attendre(() => onglet.evaluer(DECALAGES), (v) => v !== undefined);
    if (cls === null) {
        console.log(`${qui}: the engine reports no layout shifts; CLS not measured`);
        return;
    }
    console.log(`${qui}: CLS ${cls.toFixed(4)}`);
    assert.ok(cls <= 0.01, `${qui}: a CLS of ${cls.toFixed(4)}`);
}

describe('the page in three engines', { ...CHAQUE_MOTEUR, skip: sansSite || sansTmux(programme) || (!fs.existsSync(laboNatif) && `no native build of the list entry at ${laboNatif}`) }, () => {
    let serveur;
    before(async () => {
        fs.mkdirSync(captures, { recursive: true });
        serveur = await servir(site);
        adresseDuSite = serveur.adresse;
    });
    after(() => serveur?.fermer());

    for (const nom of MOTEURS) {
        test(nom, { skip: sansMoteur(nom) }, async () => {
            const moteur = await demarrer(nom);
            const natif = new Natif(programme);
            try {
                const onglet = await moteur.ouvrir(serveur.adresse);
                const lignes = async () => nettoyer((await onglet.evaluer(LIGNES)).split('\n'));
                const premier = await attendre(lignes, invite);
                await attendre(() => onglet.evaluer(ETAT), (t) => t === 'Le programme attend votre réponse.');
                await onglet.evaluer(OBSERVER_DECALAGES);
                assert.deepEqual(premier, await attendre(() => natif.ecran(), invite), 'the first prompt');
                await onglet.cliquer('#journal');
                // Ctrl-C with text selected in the field copies it: the program goes on, and the
                // text stays.
                await onglet.taper('75');
                await onglet.evaluer("(document.getElementById('reponse').select(), 0)");
                await onglet.touche('Control+c');
                await images(onglet, 10);
                assert.deepEqual(await onglet.evaluer(`[${ETAT}, document.getElementById('reponse').value, ${LIGNES}.endsWith('^C')]`),
                    ['Le programme attend votre réponse.', '75', false], 'Ctrl-C on a selection');
                await onglet.touche('Control+u');
                for (const [touches, liste] of ETAPES) {
                    const avant = natif.ecran().join('\n');
                    for (const touche of touches) {
                        await (touche.length === 1 ? onglet.taper(touche) : onglet.touche(touche));
                        natif.taper(touche);
                    }
                    const natives = await apresLesTouches(natif, avant);
                    const vues = await attendre(lignes, (l) => l.join('\n') === natives.join('\n'));
                    assert.deepEqual(vues, natives, `after ${touches.join(' ')}`);
                    assert.equal(await attendre(() => onglet.evaluer(ALTERNATIVE), (t) => t === liste), liste);
                }
                assert.match(await attendre(() => onglet.evaluer(ETAT), (t) => /attend une dernière réponse/.test(t)), /attend une dernière réponse/);
                await verifierDecalages(onglet, `${nom} 1280×800, loaded and four answers`);
                await onglet.capture(path.join(captures, `${nom}-1280.png`));
                // "Fin de l'entrée" on the empty line: the end of input, as Ctrl-D.
                await onglet.cliquer('#fin');
                assert.match(await attendre(() => onglet.evaluer(ETAT), (t) => /terminé/.test(t)), /code de sortie 0\./);
                await onglet.cliquer('#relancer');
                const relance = await attendre(lignes, (l) => invite(l) && l.length === premier.length);
                assert.deepEqual(relance, premier, 'Relancer starts again from the start');
                const debut = await attendre(() => onglet.evaluer(DEBUT_DU_JOURNAL), (d) => d.banniere.haut >= 0 && d.liste.bas <= d.limite);
                assert.ok(debut.banniere.haut >= 0 && debut.liste.bas <= debut.limite, `${nom} 1280×800, after Relancer: the banner at ${JSON.stringify(debut.banniere)}, the list at ${JSON.stringify(debut.liste)}`);
                assert.deepEqual(await onglet.erreurs(), []);
                await onglet.fermer();
                for (const largeur of [1280, 820, 390]) {
                    await jouerLesPas(moteur, nom, largeur);
                }
                for (const largeur of [1280, 390]) {
                    await jouerLeLabo(moteur, nom, largeur);
                }
                for (const hauteur of [470, 844]) {
                    await auTelephone(moteur, nom, 390, hauteur);
                }
                for (const [largeur, hauteur] of [[390, 844], [820, 1000]]) {
                    const petit = await moteur.ouvrir(serveur.adresse, { largeur, hauteur });
                    await attendre(async () => nettoyer((await petit.evaluer(LIGNES)).split('\n')), invite);
                    await petit.evaluer(OBSERVER_DECALAGES);
                    await petit.cliquer('#journal');
                    await petit.taper('7');
                    await petit.touche('Enter');
                    await attendre(() => petit.evaluer(ALTERNATIVE), (t) => t === ETAPES[0][1]);
                    await verifierDecalages(petit, `${nom} ${largeur}×${hauteur}, loaded and one answer`);
                    await petit.capture(path.join(captures, `${nom}-${largeur}.png`));
                    assert.deepEqual(await petit.erreurs(), []);
                    await petit.fermer();
                }
            } finally {
                natif.fermer();
                await moteur.fermer();
            }
        });
    }
});
