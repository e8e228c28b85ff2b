// The classic mistakes in the three engines, at a phone's and a desktop's width: each case of
// their table played from its link, then every step of its last removal, by the list's keys.
// The log's bytes (the native build's where C++ defines them), the links that dangle and the
// blocks lost (data-pendant, data-perdu), the list read backwards, the step that names the
// access out of the list; the drawings read back by their contract (contrat-dessin.mjs) and
// said as the replay's states say them, at every step. Screenshots of the region at each case
// go to CAPTURES (build-web/captures), to be looked at.
//
//   node --test web/test/moteurs-fautes.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { CAS_DES_FAUTES, lienDuCasFautif, nomDuCas } from '../banc/cas-des-fautes.mjs';
import { lireLeDessin } from '../banc/contrat-dessin.mjs';
import { CHAQUE_MOTEUR, MOTEURS, demarrer, sansMoteur } from '../banc/moteurs.mjs';
import { attendre } from '../banc/natif.mjs';
import { servir } from '../banc/navigateur.mjs';
import { FAUTES, rejouerLeCode } from '../site/pas.mjs';
import { enBlocs, texteDEtat } from '../site/tas.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const captures = path.resolve(racine, process.env.CAPTURES ?? 'build-web/captures');
const laboNatif = path.resolve(racine, process.env.LABO_NATIF ?? 'build/tests/labo_natif');
const sansSite = !fs.existsSync(path.join(site, 'index.html')) && `no site built in ${site}`;

const LIRE = `(() => ({
    pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas),
    textes: [...document.querySelectorAll('#pas li')].map((li) => li.textContent),
    courant: [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step'),
    sortie: document.getElementById('labo-sortie').textContent,
    erreur: document.getElementById('labo-erreur').textContent,
    envers: document.querySelector('#labo-legende .envers')?.textContent ?? null,
    region: document.getElementById('labo-dessin').getAttribute('aria-label'),
    pasTexte: document.getElementById('dessin-pas').getAttribute('aria-label'),
    pendants: [...document.querySelectorAll('#labo-dessin [data-pendant]')].map((e) => e.dataset.de).sort(),
    perdus: [...document.querySelectorAll('#labo-dessin [data-perdu]')].map((e) => Number(e.dataset.bloc)),
    dessinRegion: (${lireLeDessin})('#labo-dessin', 12).fautes,
    dessinPas: (${lireLeDessin})('#dessin-pas', 12).fautes,
}))()`;

async function jouer(moteur, nom, largeur, hauteur, adresse) {
    const onglet = await moteur.ouvrir(adresse, { largeur, hauteur });
    for (const cas of CAS_DES_FAUTES) {
        const qui = `${nom} ${largeur}×${hauteur}, ${nomDuCas(cas)}`;
        let etat = enBlocs([3, 7, 8]);
        let rejeu;
        for (const x of cas.retirer) {
            rejeu = rejouerLeCode(etat, x, cas.faute);
            etat = { ...rejeu.etat, p: undefined };
        }
        const formes = rejeu.pas.map((p) => p.forme);
        const region = texteDEtat(etat, { envers: true });
        await onglet.aller(`${adresse}${lienDuCasFautif(cas)}`);
        const v = await attendre(() => onglet.evaluer(LIRE), (w) => w.pas.join() === formes.join() && w.region === region && w.dessinRegion.length === 0);
        assert.deepEqual(v.pas, formes, `${qui}: the steps`);
        assert.equal(v.region, region, `${qui}: the region's drawing, said`);
        assert.deepEqual(v.dessinRegion, [], `${qui}: the region's drawing`);
        assert.equal(v.erreur, '', `${qui}: no error`);
        assert.deepEqual(v.pendants, [...cas.pendants].sort(), `${qui}: the links that dangle`);
        assert.deepEqual(v.perdus, cas.perdus, `${qui}: the blocks lost`);
        assert.equal(v.envers, `${cas.envers}.`, `${qui}: the backward reading`);
        if (cas.acces !== null) {
            assert.ok(v.textes.some((t) => t.includes(cas.acces.mots)), `${qui}: the step that names ${cas.acces.mots}`);
        }
        if (cas.defini) {
            const script = [`f ${FAUTES.indexOf(cas.faute) + 1}`, 'c 3 7 8', ...cas.retirer.map((r) => `r ${r}`), ''].join('\n');
            assert.equal(v.sortie, spawnSync(laboNatif, { input: script, encoding: 'latin1' }).stdout, `${qui}: the log's bytes`);
        }
        if (largeur === 390) {
            await onglet.evaluer("(document.getElementById('labo-legende').scrollIntoView({ block: 'end' }), 0)");
            await onglet.capture(path.join(captures, `faute-${nom}-${largeur}-${cas.faute}-${cas.retirer.join('-')}.png`));
        }
        // Every step of the last removal, by the list's keys.
        for (let k = 0; k < rejeu.pas.length; k++) {
            await onglet.evaluer("(document.getElementById('pas').focus({ preventScroll: true }), 0)");
            await onglet.touche('ArrowRight');
            const attendu = texteDEtat(rejeu.pas[k].etat, rejeu.pas[k]);
            const w = await attendre(() => onglet.evaluer(LIRE), (u) => u.courant === k && u.pasTexte === attendu && u.dessinPas.length === 0);
            assert.equal(w.pasTexte, attendu, `${qui}, step ${k + 1} (${formes[k]}): the drawing said`);
            assert.deepEqual(w.dessinPas, [], `${qui}, step ${k + 1} (${formes[k]}): the drawing`);
        }
    }
    assert.deepEqual(await onglet.erreurs(), []);
    await onglet.fermer();
}

describe('the classic mistakes in three engines', { ...CHAQUE_MOTEUR, skip: sansSite }, () => {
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
                for (const [largeur, hauteur] of [[390, 844], [1280, 800]]) {
                    await jouer(moteur, nom, largeur, hauteur, serveur.adresse);
                }
            } finally {
                await moteur.fermer();
            }
        });
    }
});
