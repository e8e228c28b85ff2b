// The page in one file, build-web/suppression.html, as a teacher uses it: copied alone into an
// empty folder and opened by double-click, from file://, in each engine. Its policy allows
// only what it holds, and it asks for nothing but itself.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { lancerNavigateur, trouverChromium } from '../banc/navigateur.mjs';
import { MOTEURS, demarrer, sansMoteur } from '../banc/moteurs.mjs';
import { attendre } from '../banc/natif.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fichier = path.resolve(racine, process.env.FICHIER ?? 'build-web/suppression.html');
const sansFichier = !fs.existsSync(fichier) && `no single page built at ${fichier}`;

const TRANSCRIPT = "document.getElementById('journal').textContent";
const ALTERNATIVE = "document.getElementById('dessin').getAttribute('aria-label')";
const SORTIE_DU_LABO = "document.getElementById('labo-sortie').textContent";
// What the page fetched: nothing, where all is in it.
const RESSOURCES = "performance.getEntriesByType('resource').map((e) => e.name)";

describe('the page in one file', { skip: sansFichier }, () => {
    let dossier;
    let adresse;
    before(() => {
        dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'suppression-seul-'));
        fs.copyFileSync(fichier, path.join(dossier, 'suppression.html'));
        adresse = pathToFileURL(path.join(dossier, 'suppression.html')).href;
    });
    after(() => fs.rmSync(dossier, { recursive: true, force: true }));

    test('its policy allows no script and no style but its own, by their hashes', () => {
        const page = fs.readFileSync(fichier, 'utf8');
        const politique = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page)?.[1];
        assert.ok(politique, 'a Content-Security-Policy');
        const directives = Object.fromEntries(politique.split(/;\s*/).map((d) => {
            const [nom, ...valeurs] = d.trim().split(/\s+/);
            return [nom, valeurs];
        }));
        assert.deepEqual(directives['default-src'], ["'none'"]);
        assert.deepEqual(directives['img-src'], ['data:']);
        const empreinte = (texte) => `'sha256-${crypto.createHash('sha256').update(texte, 'utf8').digest('base64')}'`;
        const scripts = [...page.matchAll(/<script([^>]*)>([\s\S]*?)<\/script>/g)];
        const styles = [...page.matchAll(/<style>([\s\S]*?)<\/style>/g)];
        assert.equal(scripts.length, 1, 'one script');
        assert.ok(scripts.every(([, attributs]) => !/\bsrc=/.test(attributs)), 'no script from elsewhere');
        assert.deepEqual(directives['script-src'].sort(), [...scripts.map((s) => empreinte(s[2])), "'wasm-unsafe-eval'"].sort());
        assert.deepEqual(directives['style-src'], styles.map((s) => empreinte(s[1])));
        assert.doesNotMatch(politique, /'unsafe-inline'|'unsafe-eval'|\*/);
        // Nothing that a browser would fetch: every link and source is the page's own data.
        for (const [, lien] of page.matchAll(/\b(?:src|href)="([^"]*)"/g)) {
            assert.match(lien, /^data:/, `${lien.slice(0, 60)} would be fetched`);
        }
        assert.equal(fs.statSync(fichier).mode & 0o777, 0o644);
    });

    test('in Chromium it requests nothing but itself, and logs no error', { skip: trouverChromium() === null && 'no chromium' }, async () => {
        const navigateur = await lancerNavigateur();
        try {
            const page = await navigateur.newPage();
            const demandes = [];
            const erreurs = [];
            page.on('request', (r) => !r.url().startsWith('data:') && demandes.push(r.url()));
            page.on('console', (m) => m.type() === 'error' && erreurs.push(m.text()));
            page.on('pageerror', (e) => erreurs.push(String(e)));
            await page.goto(adresse);
            await attendre(() => page.evaluate(TRANSCRIPT), (t) => t.includes('supprimer'));
            await page.keyboard.type('7');
            await page.keyboard.press('Enter');
            await attendre(() => page.evaluate(TRANSCRIPT), (t) => t.includes('reussie'));
            assert.deepEqual(demandes, [adresse]);
            assert.deepEqual(erreurs, []);
        } finally {
            await navigateur.close();
        }
    });

    for (const nom of MOTEURS) {
        test(`opens from file:// in ${nom} and runs the dialogue and a shared link`, { skip: sansMoteur(nom) }, async () => {
            const moteur = await demarrer(nom);
            try {
                const onglet = await moteur.ouvrir(adresse);
                await attendre(() => onglet.evaluer(TRANSCRIPT), (t) => t.endsWith('Quel element vous voulez supprimer : '));
                await onglet.cliquer('#journal');
                for (const [valeur, attendu, liste] of [
                    ['7', ' \n Suppression reussie de la valeur 7 \n', 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 3'],
                    ['5', " \n  l'element 5   n'existe pas dans la liste \n ", 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 3'],
                ]) {
                    await onglet.taper(valeur);
                    await onglet.touche('Enter');
                    const texte = await attendre(() => onglet.evaluer(TRANSCRIPT), (t) => t.includes(`supprimer : ${valeur}\n${attendu}`));
                    assert.ok(texte.includes(`supprimer : ${valeur}\n${attendu}`), texte.slice(-200));
                    assert.equal(await attendre(() => onglet.evaluer(ALTERNATIVE), (t) => t === liste), liste);
                }
                // A shared link, from file:// too: its list built and its removals played by the
                // list unit, in the page itself.
                await onglet.aller(`${adresse}#liste=3,9,5&retirer=5,9`);
                const lien = "\nL'etat de la liste est :  3  9  5  \n  l'element 5   n'existe pas dans la liste \n " +
                    "\nL'etat de la liste est :  3  9  5  \n Suppression reussie de la valeur 9 \n\nL'etat de la liste est :  3  5 ";
                assert.equal(await attendre(() => onglet.evaluer(SORTIE_DU_LABO), (t) => t === lien), lien);
                assert.deepEqual(await onglet.evaluer(RESSOURCES), [], 'it fetched files');
                assert.deepEqual(await onglet.erreurs(), []);
                await onglet.fermer();
            } finally {
                await moteur.fermer();
            }
        });
    }
});
