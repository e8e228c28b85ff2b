import path from 'node:path';
import { lancerNavigateur, servir } from './navigateur.mjs';
const [site, sortie, largeur, reponse, ...pasVoulus] = process.argv.slice(2);
const serveur = await servir(site);
const navigateur = await lancerNavigateur();
const page = await navigateur.newPage({ viewport: { width: Number(largeur), height: 1400 } });
page.on('pageerror', (e) => console.log('ERR', e.message));
page.on('console', (m) => console.log('console', m.text()));
await page.goto(serveur.adresse);
await page.waitForFunction(() => document.getElementById('journal').textContent.includes('supprimer'));
await page.click('#journal');
for (const r of reponse.split(',')) { await page.keyboard.type(r); await page.keyboard.press('Enter'); await page.waitForTimeout(300); }
await page.screenshot({ path: path.join(sortie, `page-${largeur}.png`), fullPage: true });
for (const k of pasVoulus.map(Number)) {
  await page.evaluate(() => {});
  while (await page.evaluate(() => [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step')) < k) { await page.click('#pas-suivant'); await page.waitForTimeout(50); }
  await page.waitForTimeout(200);
  await page.locator('#vue-pas').screenshot({ path: path.join(sortie, `pas-${largeur}-${k}.png`) });
  console.log(await page.evaluate(() => document.getElementById('dessin-pas').getAttribute('aria-label')));
}
await navigateur.close(); await serveur.fermer();
