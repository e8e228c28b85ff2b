// What the page's tests, its screenshot and its benchmark share: the site served on
// 127.0.0.1 as a static host serves it, and Chromium driven by playwright-core.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.svg': 'image/svg+xml',
    '.wasm': 'application/wasm',
    '.map': 'application/json',
};

// Serves the folder `site` on a free port of 127.0.0.1; resolves to { adresse, fermer, couper }:
// fermer lets the open connections end, couper drops them too, as a network that goes away.
export function servir(site) {
    const racine = path.resolve(site);
    const serveur = http.createServer((requete, reponse) => {
        const chemin = decodeURIComponent(new URL(requete.url, 'http://localhost').pathname);
        const fichier = path.join(racine, chemin.endsWith('/') ? `${chemin}index.html` : chemin);
        if (!fichier.startsWith(racine + path.sep) || !fs.existsSync(fichier)) {
            reponse.writeHead(404).end();
            return;
        }
        reponse.writeHead(200, { 'Content-Type': TYPES[path.extname(fichier)] ?? 'application/octet-stream' });
        fs.createReadStream(fichier).pipe(reponse);
    });
    return new Promise((resoudre) => {
        serveur.listen(0, '127.0.0.1', () => {
            resoudre({
                adresse: `http://127.0.0.1:${serveur.address().port}/`,
                fermer: () => new Promise((fin) => serveur.close(fin)),
                couper: () => new Promise((fin) => {
                    serveur.close(fin);
                    serveur.closeAllConnections();
                }),
            });
        });
    });
}

// The Chromium to drive: $CHROMIUM, or the first chromium on PATH.
export function trouverChromium() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const dossier of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const nom of ['chromium', 'chromium-browser', 'google-chrome']) {
            const candidat = path.join(dossier, nom);
            if (fs.existsSync(candidat)) {
                return candidat;
            }
        }
    }
    return null;
}

// A headless Chromium that asks nothing of the network on its own. playwright-core is loaded
// here, not with this module, so that a test that finds no browser can say so and skip.
export async function lancerNavigateur() {
    const { chromium } = await import('playwright-core');
    return chromium.launch({
        executablePath: trouverChromium(),
        headless: true,
        args: [
            '--disable-gpu',
            '--disable-quic',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
        ],
    });
}
