// The web build's figures: the size of the program's .js and .wasm, raw and gzipped (the
// terminal's files apart), and the time from loading the page to the first prompt on its
// screen in headless Chromium, best of five.
//   node bench/web.mjs [build-web/site]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { lancerNavigateur, servir } from '../web/outils/navigateur.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(racine, process.argv[2] ?? 'build-web/site');

const lignes = [];
let ensemble = 0;
for (const nom of ['suppression.js', 'suppression.wasm']) {
    const octets = fs.readFileSync(path.join(site, nom));
    const compresse = zlib.gzipSync(octets, { level: 9 }).length;
    ensemble += compresse;
    lignes.push(`| ${nom}, bytes | ${octets.length.toLocaleString('en')} | ${compresse.toLocaleString('en')} |`);
}

const serveur = await servir(site);
const navigateur = await lancerNavigateur();
const durees = [];
try {
    for (let essai = 0; essai < 5; essai++) {
        const page = await navigateur.newPage({ viewport: { width: 1280, height: 800 } });
        const debut = performance.now();
        await page.goto(serveur.adresse);
        await page.waitForFunction(
            () => document.querySelector('.xterm-rows')?.textContent.includes('Quel element vous voulez supprimer'),
            null,
            { polling: 'raf' },
        );
        durees.push(performance.now() - debut);
        await page.close();
    }
} finally {
    await navigateur.close();
    await serveur.fermer();
}

console.log('| measure | raw | gzipped |');
console.log('|---|---:|---:|');
console.log(lignes.join('\n'));
console.log(`| the program's .js and .wasm together, gzipped | | ${ensemble.toLocaleString('en')} |`);
console.log(`\nfrom loading the page to the first prompt on screen, best of 5: ${Math.min(...durees).toFixed(0)} ms`);
