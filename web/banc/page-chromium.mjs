// What the page's tests in Chromium share (web/test/page-*.test.mjs): the site served, one
// browser, the pages opened on it, and the ways a person reads the console.
//
//   decrirePage('the page in Chromium: its console', (p) => {
//       test('…', async () => {
//           const page = await p.ouvrir();          // at its first prompt, the state said
//           await p.repondre(page, '7');
//           assert.deepEqual(await p.lignes(page), [...]);
//           await page.fermer();
//       });
//   });
//
// After each test, the pages that it opened must have asked for nothing outside the site and
// logged no error: each test checks that of itself, whatever ran before it. The suite is
// skipped, with its reason, where the site is not built or no Chromium is found.
//
// SITE is the built site (build-web/site), PROGRAMME the native program (build/suppression),
// CAPTURES the folder for the screenshots (build-web/captures); CHROMIUM the browser, else the
// chromium on PATH.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe } from 'node:test';
import { fileURLToPath } from 'node:url';
import { attendre, nettoyer, sansTmux } from './natif.mjs';
import { trouverChromium } from './navigateur.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const programme = path.resolve(racine, process.env.PROGRAMME ?? 'build/suppression');
const captures = path.resolve(racine, process.env.CAPTURES ?? 'build-web/captures');

const manque = [
    [fs.existsSync(path.join(site, 'index.html')), `no site built in ${site}`],
    [trouverChromium() !== null, 'no chromium on PATH (or in $CHROMIUM)'],
].find(([present]) => !present)?.[1] ?? false;

const PREMIER_ECRAN = [
    'Vouz allez faire une teste sur la suppression dans une liste doublement chaine',
    '',
    "L'etat de la liste est :  3  7  8",
    '',
    '',
    'Quel element vous voulez supprimer :',
];
const LISTE_378 = 'tete pointe sur 3. 3 et 7 sont liés dans les deux sens. 7 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 7, 3';

// The console as a person reads it: the transcript, and the line being typed at its end.
const lignes = (page) =>
    page.evaluate(() => document.getElementById('journal').textContent + document.getElementById('reponse').value)
        .then((texte) => nettoyer(texte.split('\n')));
const transcript = (page) => page.evaluate(() => document.getElementById('journal').textContent);
const etat = (page) => page.locator('#etat').textContent();
const alternative = (page) => page.locator('#dessin').getAttribute('aria-label');
const invite = (l) => l.at(-1)?.startsWith('Quel element vous voulez supprimer :');
const prompts = (l) => l.filter((ligne) => ligne.startsWith('Quel element')).length;
const attendreTexte = (page, texte) => attendre(() => transcript(page), (t) => t.includes(texte));

// WCAG's contrast ratio of two CSS colours, as getComputedStyle gives them (rgb or rgba, opaque).
function contraste(a, b) {
    const lum = (c) => {
        const [r, g, bl] = c.match(/[\d.]+/g).slice(0, 3).map((v) => {
            const x = Number(v) / 255;
            return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    };
    const [clair, sombre] = [lum(a), lum(b)].sort((x, y) => y - x);
    return (clair + 0.05) / (sombre + 0.05);
}

export function decrirePage(titre, corps) {
    // Filled in before the tests run; the tests read them when they run.
    const serveur = {};
    const navigateur = {};
    let horsDuSite = [];
    let erreurs = [];

    // The requests outside the site and the errors of the pages opened on `contexte`.
    const surveiller = (contexte) => {
        contexte.on('page', (page) => {
            page.on('console', (message) => {
                if (message.type() === 'error') {
                    erreurs.push(message.text());
                }
            });
            page.on('pageerror', (erreur) => erreurs.push(String(erreur)));
            page.on('request', (requete) => {
                if (!requete.url().startsWith(serveur.adresse)) {
                    horsDuSite.push(requete.url());
                }
            });
            // A request that the test's own navigation cancelled is no failure of the page's:
            // on a loaded machine, the fetches that the page makes once idle may still be on
            // their way when a test goes to another address.
            page.on('requestfailed', (requete) => {
                if (requete.failure()?.errorText !== 'net::ERR_ABORTED') {
                    erreurs.push(`failed: ${requete.url()} (${requete.failure()?.errorText})`);
                }
            });
            page.on('response', (reponse) => {
                if (reponse.status() >= 400) {
                    erreurs.push(`${reponse.status()}: ${reponse.url()}`);
                }
            });
        });
    };

    // A page on the site, at its first prompt, the state that follows it said.
    async function ouvrir(options = {}) {
        const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 }, ...options });
        const page = await contexte.newPage();
        await page.goto(serveur.adresse);
        await attendre(() => lignes(page), invite);
        // The state follows the output a little later.
        await attendre(() => etat(page), (t) => /attend votre réponse/.test(t));
        page.fermer = () => contexte.close();
        return page;
    }

    async function repondre(page, valeur) {
        const avant = await transcript(page);
        await page.keyboard.type(valeur);
        await page.keyboard.press('Enter');
        await attendre(() => transcript(page), (t) => t.length > avant.length + valeur.length + 1);
    }

    describe(titre, { skip: manque }, () => {
        before(async () => {
            const { lancerNavigateur, servir } = await import('./navigateur.mjs');
            fs.mkdirSync(captures, { recursive: true });
            Object.assign(serveur, await servir(site));
            const vrai = await lancerNavigateur();
            navigateur.fermer = () => vrai.close();
            // Every context made by a test is watched, the test's own included.
            navigateur.newContext = async (...options) => {
                const contexte = await vrai.newContext(...options);
                surveiller(contexte);
                return contexte;
            };
        });

        after(async () => {
            await navigateur.fermer?.();
            await serveur.fermer?.();
        });

        afterEach(() => {
            const [dehors, fautes] = [horsDuSite, erreurs];
            horsDuSite = [];
            erreurs = [];
            assert.deepEqual(dehors, [], 'requests outside the site');
            assert.deepEqual(fautes, [], 'errors logged');
        });

        corps({
            ouvrir, repondre, serveur, navigateur, lignes, transcript, etat, alternative, invite, prompts,
            attendreTexte, contraste, PREMIER_ECRAN, LISTE_378, racine, site, programme, captures,
            pasDeTmux: sansTmux(programme),
        });
    });
}
