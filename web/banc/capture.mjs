// Makes the README's screenshots of the page again: the page after a short dialogue, a step
// of the step view, the first link that the removal of 7 rewrites, and Votre liste after the
// removal of 5 from 3 9 5:
//   node web/banc/capture.mjs [build-web/site] [docs/page.png] [docs/pas.png] [docs/labo.png]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { lancerNavigateur, servir } from './navigateur.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.argv[2] ?? 'build-web/site');
const image = path.resolve(racine, process.argv[3] ?? 'docs/page.png');
const imagePas = path.resolve(racine, process.argv[4] ?? 'docs/pas.png');
const imageLabo = path.resolve(racine, process.argv[5] ?? 'docs/labo.png');

const serveur = await servir(site);
const navigateur = await lancerNavigateur();
try {
    const page = await navigateur.newPage({ viewport: { width: 1280, height: 720 } });
    await page.goto(serveur.adresse);
    const ecran = () => page.locator('#journal').textContent();
    await page.waitForFunction(() => document.getElementById('journal').textContent.includes('supprimer'));
    for (const valeur of ['5', '7']) {
        await page.keyboard.type(valeur);
        await page.keyboard.press('Enter');
    }
    await page.waitForFunction(() => document.getElementById('legende').textContent.includes('7'));
    await page.screenshot({ path: image });
    console.log(`${image}: ${(await ecran()).length > 0 ? 'written' : 'empty screen'}`);
    for (let pas = 0; pas < 6; pas++) {
        await page.click('#pas-suivant');
    }
    await page.waitForFunction(() => document.querySelector('#pas [aria-current="step"]')?.dataset.pas === 'lien 8.precedent 7 3');
    await page.waitForFunction(() => document.querySelector('#source .courante') !== null);
    await page.locator('#vue-pas').screenshot({ path: imagePas });
    console.log(`${imagePas}: written`);
    await page.goto(`${serveur.adresse}#liste=3,9,5&retirer=5`);
    await page.waitForFunction(() => document.getElementById('labo-remarque').textContent.includes('pourtant'));
    await page.locator('#labo').screenshot({ path: imageLabo });
    console.log(`${imageLabo}: written`);
} finally {
    await navigateur.close();
    await serveur.fermer();
}
