// The page in the three engines that its users' browsers are made of: Chromium, Firefox and
// WebKit, Safari's engine, which every iPad runs. In each, the same case, as a person does
// it: the first prompt before any key, a dialogue typed (a removal, an absent value,
// Backspace, the last read) whose transcript must equal what the native program shows on a
// real terminal (tmux), the drawing's text alternative after each answer, "Fin de l'entrée",
// "Relancer", the seven cases of the step view, and no error. Screenshots at a phone's, a tablet's and a desktop's width go to
// CAPTURES (build-web/captures).
//
//   node --test web/test/
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { servir } from '../outils/navigateur.mjs';
import { MOTEURS, demarrer, sansMoteur } from '../outils/moteurs.mjs';
import { Natif, apresLesTouches, attendre, nettoyer, sansTmux } from '../outils/natif.mjs';
import { CAS_DES_PAS } from '../outils/cas-des-pas.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const programme = path.resolve(racine, process.env.PROGRAMME ?? 'build/suppression');
const captures = path.resolve(racine, process.env.CAPTURES ?? 'build-web/captures');
const sansSite = !fs.existsSync(path.join(site, 'index.html')) && `no site built in ${site}`;

const LIGNES = `(document.getElementById('journal').textContent + document.getElementById('reponse').value)`;
const ALTERNATIVE = `document.getElementById('dessin').getAttribute('aria-label')`;
const ETAT = `document.getElementById('etat').textContent`;
const invite = (l) => l.at(-1)?.startsWith('Quel element vous voulez supprimer :');

// Each step: the keys, and the drawing's text alternative once they are handled.
const ETAPES = [
    [['7', 'Enter'], 'tete pointe sur 3 ; 3 et 8 sont liés dans les deux sens ; après 8, null'],
    [['5', 'Enter'], 'tete pointe sur 3 ; 3 et 8 sont liés dans les deux sens ; après 8, null'],
    [['9', 'Backspace', '3', 'Enter'], 'tete pointe sur 8 ; après 8, null'],
    // The list is empty: the closing text, and the last read waits.
    [['8', 'Enter'], 'tete vaut null : la liste est vide'],
];

// The seven cases of the step view: the steps it gives, and Pas suivant and Pas précédent
// through them, each step marked current in turn.
async function jouerLesPas(moteur) {
    const onglet = await moteur.ouvrir(adresseDuSite, { largeur: 1280, hauteur: 1100 });
    const lignes = async () => nettoyer((await onglet.evaluer(LIGNES)).split('\n'));
    const vue = () => onglet.evaluer(`({
        pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas),
        courant: [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step'),
    })`);
    await attendre(lignes, invite);
    await onglet.cliquer('#journal');
    for (const [valeur, attendus] of CAS_DES_PAS) {
        if (valeur === null) {
            await onglet.cliquer('#relancer');
            await attendre(lignes, (l) => invite(l) && l.filter((x) => x.startsWith('Quel')).length === 1);
            await onglet.cliquer('#journal');
            continue;
        }
        await onglet.taper(valeur);
        await onglet.touche('Enter');
        assert.deepEqual((await attendre(vue, (v) => v.pas.join() === attendus.join())).pas, attendus, `the steps of ${valeur}`);
        for (let k = 0; k < attendus.length; k++) {
            await onglet.cliquer('#pas-suivant');
            assert.equal((await attendre(vue, (v) => v.courant === k)).courant, k, `${valeur}, step ${k}`);
        }
        await onglet.cliquer('#pas-precedent');
        assert.equal((await attendre(vue, (v) => v.courant === attendus.length - 2)).courant, attendus.length - 2);
        await onglet.cliquer('#journal');
    }
    assert.deepEqual(await onglet.erreurs(), []);
    await onglet.fermer();
}
let adresseDuSite;

describe('the page in three engines', { skip: sansSite || sansTmux(programme) }, () => {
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
                assert.deepEqual(premier, await attendre(() => natif.ecran(), invite), 'the first prompt');
                await onglet.cliquer('#journal');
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
                assert.match(await onglet.evaluer(ETAT), /attend une dernière réponse/);
                await onglet.capture(path.join(captures, `${nom}-1280.png`));
                // "Fin de l'entrée" on the empty line: the end of input, as Ctrl-D.
                await onglet.cliquer('#fin');
                assert.match(await attendre(() => onglet.evaluer(ETAT), (t) => /terminé/.test(t)), /code de sortie 0\./);
                await onglet.cliquer('#relancer');
                const relance = await attendre(lignes, (l) => invite(l) && l.length === premier.length);
                assert.deepEqual(relance, premier, 'Relancer starts again from the start');
                assert.deepEqual(await onglet.erreurs(), []);
                await onglet.fermer();
                await jouerLesPas(moteur);
                for (const [largeur, hauteur] of [[390, 844], [820, 1000]]) {
                    const petit = await moteur.ouvrir(serveur.adresse, { largeur, hauteur });
                    await attendre(async () => nettoyer((await petit.evaluer(LIGNES)).split('\n')), invite);
                    await petit.cliquer('#journal');
                    await petit.taper('7');
                    await petit.touche('Enter');
                    await attendre(() => petit.evaluer(ALTERNATIVE), (t) => t === ETAPES[0][1]);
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
