// Makes the README's screenshot of the page again, after a short dialogue:
//   node web/outils/capture.mjs [build-web/site] [docs/page.png]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { lancerNavigateur, servir } from './navigateur.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.argv[2] ?? 'build-web/site');
const image = path.resolve(racine, process.argv[3] ?? 'docs/page.png');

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
} finally {
    await navigateur.close();
    await serveur.fermer();
}
