// The web build's figures: the size of the program's .js and .wasm, raw and gzipped; the
// whole page's first load, every file that it loads until its first prompt counted, raw and
// gzipped one by one as a static host serves them, and apart what it asks for once idle; and the time from loading the page to the first prompt on screen
// in each engine that can be driven here, best of five, and the same for the page in one file,
// suppression.html, opened from file://; how soon an answer shows, and how a flood of pasted
// answers and its Ctrl-C go, in Chromium; and the traced twin of the tests (build-web/trace):
// its size and run time against the plain build's, and its memory events per answer.
//   node bench/web.mjs [build-web/site] [build-web/suppression.html]
// It prints them as a table, and writes them as JSON into build-web/bench-web.json (or the
// file that BENCH_JSON names), which CI reads: sizes in bytes, times in milliseconds.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { lancerNavigateur, servir } from '../web/banc/navigateur.mjs';
import { MOTEURS, demarrer, sansMoteur } from '../web/banc/moteurs.mjs';
import { executerSur } from '../web/banc/executer.mjs';
import { creerTrace, lirePas } from '../web/banc/memoire.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(racine, process.argv[2] ?? 'build-web/site');
const unique = path.resolve(racine, process.argv[3] ?? 'build-web/suppression.html');
const trace = path.resolve(racine, 'build-web/trace');

const taille = (octets) => [octets.length, zlib.gzipSync(octets, { level: 9 }).length];
const nombre = (n) => n.toLocaleString('en');

const lignes = [];
const figures = { premiereInvite: {} };
let programme = 0;
for (const nom of ['suppression.js', 'suppression.wasm']) {
    const [brut, compresse] = taille(fs.readFileSync(path.join(site, nom)));
    programme += compresse;
    lignes.push(`| ${nom}, bytes | ${nombre(brut)} | ${nombre(compresse)} |`);
}
lignes.push(`| the program's .js and .wasm together, bytes | | ${nombre(programme)} |`);
figures.programmeGzip = programme;

const serveur = await servir(site);
try {
    // Every file that the page asks for until its first prompt is on screen: the page, its
    // icon, which a browser asks for when it pleases, and what the page's timeline shows begun
    // before the prompt came. What it asks for once idle, for
    // the rest of the visit, comes after, and is counted apart.
    const navigateur = await lancerNavigateur();
    const page = await navigateur.newPage();
    await page.addInitScript(() => {
        const guet = new MutationObserver(() => {
            if (document.getElementById('journal')?.textContent.includes('Quel element vous voulez supprimer')) {
                window.__invite = performance.now();
                guet.disconnect();
            }
        });
        guet.observe(document, { subtree: true, childList: true, characterData: true });
    });
    await page.goto(serveur.adresse);
    await page.waitForFunction(() => window.__invite !== undefined);
    await page.waitForLoadState('networkidle');
    const { avant, apres } = await page.evaluate(() => {
        const icone = document.querySelector('link[rel="icon"]').href;
        const tot = (e) => e.startTime < window.__invite || e.name === icone;
        const chemins = (garder) => performance.getEntriesByType('resource').filter(garder).map((e) => new URL(e.name).pathname);
        return { avant: chemins(tot), apres: chemins((e) => !tot(e)) };
    });
    await navigateur.close();
    const auChargement = new Set(['/', ...avant]);
    const demandes = new Set([...auChargement, ...apres]);
    const poids = (chemins) => {
        let [brut, compresse] = [0, 0];
        for (const chemin of chemins) {
            const [b, c] = taille(fs.readFileSync(path.join(site, chemin === '/' ? 'index.html' : chemin)));
            brut += b;
            compresse += c;
        }
        return { fichiers: chemins.size, octets: brut, gzip: compresse };
    };
    figures.premierChargement = poids(auChargement);
    figures.auRepos = poids(new Set([...demandes].filter((chemin) => !auChargement.has(chemin))));
    for (const [texte, { fichiers, octets, gzip }] of [
        ['the whole page\'s first load', figures.premierChargement],
        ['what it asks for once idle, after the first prompt', figures.auRepos],
    ]) {
        lignes.push(`| ${texte}, ${fichiers} files, bytes | ${nombre(octets)} | ${nombre(gzip)} |`);
    }

    // In Chromium: how soon an answer reaches the transcript, from the key to the next prompt
    // on screen, over ten answers; then 10,000 pasted answers, their longest task, and how
    // soon Ctrl-C stops them once 50 are answered.
    const reactivite = [];
    {
        const chrome = await lancerNavigateur();
        const contexte = await chrome.newContext();
        await contexte.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serveur.adresse });
        const onglet = await contexte.newPage();
        await onglet.goto(serveur.adresse);
        const journal = () => onglet.evaluate(() => document.getElementById('journal').textContent);
        await onglet.waitForFunction(() => document.getElementById('journal').textContent.endsWith('supprimer : '));
        const delais = [];
        for (let i = 0; i < 10; i++) {
            const avant = (await journal()).length;
            const debut = performance.now();
            await onglet.keyboard.type('5');
            await onglet.keyboard.press('Enter');
            await onglet.waitForFunction((n) => {
                const t = document.getElementById('journal').textContent;
                return t.length > n && t.endsWith('supprimer : ');
            }, avant, { polling: 'raf' });
            delais.push(performance.now() - debut);
        }
        delais.sort((a, b) => a - b);
        reactivite.push(`| an answer from its key to the next prompt on screen in chromium, median and worst of 10 | ${delais[5].toFixed(0)} ms, ${delais[9].toFixed(0)} ms | |`);
        await onglet.evaluate(() => {
            window.longues = [];
            new PerformanceObserver((l) => window.longues.push(...l.getEntries().map((e) => e.duration))).observe({ type: 'longtask' });
        });
        await onglet.evaluate(() => navigator.clipboard.writeText('5\n'.repeat(10_000)));
        await onglet.keyboard.press('Control+V');
        await onglet.waitForFunction(() => (document.getElementById('journal').textContent.match(/n'existe/g) ?? []).length > 60);
        const debut = performance.now();
        await onglet.keyboard.press('Control+C');
        await onglet.waitForFunction(() => /interrompu/.test(document.getElementById('etat').textContent), null, { polling: 'raf' });
        const arret = performance.now() - debut;
        const longues = await onglet.evaluate(() => window.longues);
        reactivite.push(`| 10,000 pasted answers in chromium: the longest task (over 50 ms), Ctrl-C to the stop | ${longues.length === 0 ? 'none' : `${Math.max(...longues).toFixed(0)} ms`}, ${arret.toFixed(0)} ms | |`);
        await chrome.close();
    }

    const [uniqueBrut, uniqueCompresse] = taille(fs.readFileSync(unique));
    lignes.push(`| suppression.html, the page in one file, bytes | ${nombre(uniqueBrut)} | ${nombre(uniqueCompresse)} |`);
    figures.fichierUnique = { octets: uniqueBrut, gzip: uniqueCompresse };

    // From the start of the load to the first prompt on screen, best of five, in a tab that
    // has loaded a blank page first.
    const premiereInvite = async (onglet, adresse) => {
        const durees = [];
        for (let essai = 0; essai < 5; essai++) {
            const debut = performance.now();
            await onglet.aller(adresse);
            while (!(await onglet.evaluer("document.getElementById('journal').textContent.includes('Quel element vous voulez supprimer')"))) {
                await new Promise((r) => setTimeout(r, 5));
            }
            durees.push(performance.now() - debut);
            await onglet.aller('about:blank');
        }
        return Math.round(Math.min(...durees));
    };
    const temps = [];
    for (const nom of MOTEURS) {
        const raison = sansMoteur(nom);
        if (raison) {
            temps.push(`| first prompt on screen in ${nom}, best of 5 | not measured: ${raison} | |`);
            continue;
        }
        const moteur = await demarrer(nom);
        try {
            const onglet = await moteur.ouvrir('about:blank');
            const surLeSite = await premiereInvite(onglet, serveur.adresse);
            const dansLeFichier = await premiereInvite(onglet, pathToFileURL(unique).href);
            figures.premiereInvite[nom] = { site: surLeSite, fichier: dansLeFichier };
            temps.push(`| first prompt on screen in ${nom}, best of 5 | ${surLeSite} ms | |`);
            temps.push(`| first prompt of suppression.html from file:// in ${nom}, best of 5 | ${dansLeFichier} ms | |`);
            temps.push(`| the site's first prompt against the single file's in ${nom} | ${(surLeSite / dansLeFichier).toFixed(2)}× | |`);
            await onglet.fermer();
        } finally {
            await moteur.fermer();
        }
    }
    // The twin against the plain build, on the same 2,000 absent answers, under node.
    if (fs.existsSync(path.join(trace, 'sites.json'))) {
        const reponses = 2000;
        const entree = '5\n'.repeat(reponses);
        const plain = fs.readFileSync(path.join(site, 'suppression.wasm'));
        const jumeau = fs.readFileSync(path.join(trace, 'suppression.wasm'));
        const t = creerTrace();
        const [dureePlain, dureeJumeau] = [
            (await executerSur(site, entree, { wasm: plain })).duree,
            (await executerSur(site, entree, { wasm: jumeau, importations: t.importations })).duree,
        ];
        const lu = lirePas(t.evenements, JSON.parse(fs.readFileSync(path.join(trace, 'sites.json'), 'utf8')));
        const dansLaListe = t.evenements.filter((e) => e.adresse === lu.slot || lu.blocs.some((b) => e.adresse >= b && e.adresse < b + 12)).length;
        const [jb, jc] = taille(jumeau);
        lignes.push(`| the traced twin's .wasm (tests only), bytes | ${nombre(jb)} | ${nombre(jc)} |`);
        temps.push(`| ${nombre(reponses)} absent answers under node: plain build, traced twin | ${dureePlain.toFixed(0)} ms, ${dureeJumeau.toFixed(0)} ms | |`);
        temps.push(`| the twin's memory events per answer, of which on the list | ${(t.evenements.length / reponses).toFixed(0)}, ${(dansLaListe / reponses).toFixed(1)} | |`);
    }
    console.log('| measure | raw | gzipped |');
    console.log('|---|---:|---:|');
    console.log([...lignes, ...temps, ...reactivite].join('\n'));
    const sortie = path.resolve(racine, process.env.BENCH_JSON ?? 'build-web/bench-web.json');
    fs.writeFileSync(sortie, `${JSON.stringify(figures, null, 2)}\n`);
    console.log(`\nthe figures as JSON: ${path.relative(racine, sortie)}`);
} finally {
    await serveur.fermer();
}
