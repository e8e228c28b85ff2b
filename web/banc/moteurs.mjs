// The three browser engines that the page is tried in, each driven the way it can be here,
// behind one small API:
//   - Chromium (Debian's chromium), by playwright-core;
//   - Firefox (Debian's firefox-esr), by puppeteer-core over WebDriver BiDi;
//   - WebKit, Safari's engine (Debian's WebKitGTK MiniBrowser), by WebKitWebDriver over plain
//     W3C WebDriver, under a virtual X server, since MiniBrowser has no headless mode.
//
//   const moteur = await demarrer('firefox');        // or 'chromium', 'webkit'
//   const onglet = await moteur.ouvrir(url, { largeur: 390, hauteur: 844 });
//   await onglet.evaluer('document.title');          // an expression, evaluated in the page
//   await onglet.taper('7'); await onglet.touche('Enter'); await onglet.touche('Control+D');
//   await onglet.cliquer('#relancer');
//   await onglet.capture('shot.png');
//   await onglet.erreurs();                          // what the page reported as errors
//   await onglet.aller(url);                         // loads a page again in the same tab
//   await onglet.fermer(); await moteur.fermer();
//
// Errors are heard in the page itself (error, unhandledrejection, securitypolicyviolation),
// from right after the load, since WebDriver classic cannot read the console.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { lancerNavigateur, trouverChromium } from './navigateur.mjs';

const MINIBROWSER = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const FIREFOX = process.env.FIREFOX ?? '/usr/bin/firefox-esr';

function surLeChemin(nom) {
    return (process.env.PATH ?? '').split(path.delimiter).some((dossier) => fs.existsSync(path.join(dossier, nom)));
}

// Why `nom` cannot be driven here; false when it can.
export function sansMoteur(nom) {
    if (nom === 'chromium') {
        return trouverChromium() === null && 'no chromium on PATH (or in $CHROMIUM)';
    }
    if (nom === 'firefox') {
        return !fs.existsSync(FIREFOX) && `no Firefox at ${FIREFOX} (or in $FIREFOX)`;
    }
    if (!surLeChemin('WebKitWebDriver')) {
        return 'no WebKitWebDriver on PATH (Debian: webkit2gtk-driver)';
    }
    if (!fs.existsSync(MINIBROWSER)) {
        return `no MiniBrowser at ${MINIBROWSER} (or in $MINIBROWSER)`;
    }
    return !surLeChemin('xvfb-run') && 'no xvfb-run for the X server that MiniBrowser needs';
}

// Listens, in the page, for what it reports as errors; run once it is loaded.
const ECOUTE = `(() => {
    if (!window.__erreurs) {
        window.__erreurs = [];
        addEventListener('error', (e) => __erreurs.push(String(e.message ?? e)));
        addEventListener('unhandledrejection', (e) => __erreurs.push(String(e.reason)));
        document.addEventListener('securitypolicyviolation', (e) => __erreurs.push('CSP: ' + e.violatedDirective + ' ' + e.blockedURI));
    }
    return true;
})()`;

const CLES_WEBDRIVER = { Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', Control: '\uE009', Shift: '\uE008', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015' };

// A tab of a browser driven by playwright-core or puppeteer-core, whose pages have the same
// calls for what is used here; `touche` presses a key, a chord such as Control+D included.
async function ongletDe(page, url, touche) {
    const erreurs = [];
    page.on('console', (m) => m.type() === 'error' && erreurs.push(m.text()));
    page.on('pageerror', (e) => erreurs.push(String(e)));
    const aller = async (adresse) => {
        await page.goto(adresse);
        await page.evaluate(ECOUTE);
    };
    await aller(url);
    return {
        aller,
        evaluer: (expression) => page.evaluate(expression),
        taper: (texte) => page.keyboard.type(texte),
        touche,
        // As a user does, the element brought to the middle of the view first, clear of the band
        // that a phone's view keeps at its bottom, which a click at its place would hit.
        cliquer: async (selecteur) => {
            await page.evaluate((s) => document.querySelector(s).scrollIntoView({ block: 'center' }), selecteur);
            await page.click(selecteur);
        },
        capture: (chemin) => page.screenshot({ path: chemin }),
        erreurs: async () => [...erreurs, ...(await page.evaluate('window.__erreurs'))],
        fermer: () => page.close(),
    };
}

async function chromium() {
    const navigateur = await lancerNavigateur();
    return {
        nom: 'chromium',
        async ouvrir(url, { largeur = 1280, hauteur = 800 } = {}) {
            const page = await navigateur.newPage({ viewport: { width: largeur, height: hauteur } });
            return ongletDe(page, url, (nom) => page.keyboard.press(nom));
        },
        fermer: () => navigateur.close(),
    };
}

async function firefox() {
    const { default: puppeteer } = await import('puppeteer-core');
    const navigateur = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true });
    return {
        nom: 'firefox',
        async ouvrir(url, { largeur = 1280, hauteur = 800 } = {}) {
            const page = await navigateur.newPage();
            await page.setViewport({ width: largeur, height: hauteur });
            return ongletDe(page, url, async (nom) => {
                const [modificateur, cle] = nom.includes('+') ? nom.split('+') : [null, nom];
                if (modificateur !== null) {
                    await page.keyboard.down(modificateur);
                }
                await page.keyboard.press(cle.length === 1 ? cle.toLowerCase() : cle);
                if (modificateur !== null) {
                    await page.keyboard.up(modificateur);
                }
            });
        },
        fermer: () => navigateur.close(),
    };
}

function portLibre() {
    return new Promise((resoudre) => {
        const serveur = net.createServer().listen(0, '127.0.0.1', () => {
            const { port } = serveur.address();
            serveur.close(() => resoudre(port));
        });
    });
}

async function webkit() {
    // MiniBrowser's toolbar keeps its window at least 447 px wide; a style sheet of GTK's own,
    // in a configuration folder of this run's, lets it go down to a phone's width.
    const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'suppression-webkit-'));
    fs.mkdirSync(path.join(dossier, 'gtk-3.0'));
    fs.writeFileSync(path.join(dossier, 'gtk-3.0', 'gtk.css'),
        '* { min-width: 0; min-height: 0; padding: 0; margin: 0; }\nheaderbar, toolbar, entry, button, label { font-size: 1px; }\n');
    const port = await portLibre();
    // Without a window manager the keyboard's focus follows the pointer, which stays at the
    // screen's centre: a screen of this shape keeps it inside the window.
    const pilote = spawn('xvfb-run', ['-a', '-s', '-screen 0 700x1400x24', 'WebKitWebDriver', `--port=${port}`], {
        detached: true,
        stdio: 'ignore',
        // No bridge to an accessibility bus, which this screen has none of: GTK would look for
        // one as the browser starts, and may wait long for it.
        env: { ...process.env, XDG_CONFIG_HOME: dossier, NO_AT_BRIDGE: '1' },
    });
    const base = `http://127.0.0.1:${port}`;
    const appel = async (methode, chemin, corps, delai = 300_000) => {
        const reponse = await fetch(base + chemin, {
            method: methode,
            headers: { 'content-type': 'application/json' },
            body: corps === undefined ? undefined : JSON.stringify(corps),
            signal: AbortSignal.timeout(delai),
        });
        const { value } = await reponse.json();
        if (value?.error) {
            throw new Error(`WebDriver ${chemin}: ${value.error}: ${value.message}`);
        }
        return value;
    };
    for (let essai = 0; ; essai++) {
        try {
            await appel('GET', '/status');
            break;
        } catch (erreur) {
            if (essai > 100) {
                throw erreur;
            }
            await new Promise((r) => setTimeout(r, 100));
        }
    }
    const sessions = [];
    return {
        nom: 'webkit',
        async ouvrir(url, { largeur = 1280, hauteur = 800 } = {}) {
            // A browser that does not come up within 30 s is started again, twice at most, and
            // the test says so. A start takes a second or two, a few on a loaded machine, where
            // one in many never ends.
            let sessionId;
            for (let essai = 1; sessionId === undefined; essai++) {
                const debut = Date.now();
                try {
                    ({ sessionId } = await appel('POST', '/session', {
                        capabilities: {
                            alwaysMatch: {
                                browserName: 'MiniBrowser',
                                'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
                            },
                        },
                    }, 30_000));
                } catch (erreur) {
                    if (essai >= 3) {
                        throw erreur;
                    }
                    console.log(`webkit: no browser after ${Date.now() - debut} ms (${erreur.message}); started again`);
                }
            }
            sessions.push(sessionId);
            const s = `/session/${sessionId}`;
            await appel('POST', `${s}/window/rect`, { x: 0, y: 0, width: largeur, height: hauteur });
            await appel('POST', `${s}/url`, { url });
            // A result that the driver, loaded, once failed to read back is asked for again.
            const evaluer = async (expression) => {
                for (let essai = 1; ; essai++) {
                    try {
                        return await appel('POST', `${s}/execute/sync`, { script: `return ${expression};`, args: [] });
                    } catch (erreur) {
                        if (essai >= 3 || !/Could not parse script result/.test(erreur.message)) {
                            throw erreur;
                        }
                    }
                }
            };
            await evaluer(ECOUTE);
            const actions = (liste) => appel('POST', `${s}/actions`, { actions: [{ type: 'key', id: 'clavier', actions: liste }] });
            return {
                aller: async (adresse) => {
                    await appel('POST', `${s}/url`, { url: adresse });
                    await evaluer(ECOUTE);
                },
                evaluer,
                taper: (texte) => actions([...texte].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
                touche(nom) {
                    const cles = nom.split('+').map((c) => CLES_WEBDRIVER[c] ?? c.toLowerCase());
                    return actions([...cles.map((c) => ({ type: 'keyDown', value: c })), ...cles.reverse().map((c) => ({ type: 'keyUp', value: c }))]);
                },
                // As a user does, the element brought to the middle of the view first, clear of
                // the band that a phone's view keeps at its bottom.
                async cliquer(selecteur) {
                    const element = await appel('POST', `${s}/element`, { using: 'css selector', value: selecteur });
                    await appel('POST', `${s}/execute/sync`, { script: 'arguments[0].scrollIntoView({ block: "center" });', args: [element] });
                    await appel('POST', `${s}/element/${Object.values(element)[0]}/click`, {});
                },
                async capture(chemin) {
                    fs.writeFileSync(chemin, Buffer.from(await appel('GET', `${s}/screenshot`), 'base64'));
                },
                erreurs: () => evaluer('window.__erreurs'),
                async fermer() {
                    await appel('DELETE', s);
                    sessions.splice(sessions.indexOf(sessionId), 1);
                },
            };
        },
        async fermer() {
            for (const id of sessions) {
                await appel('DELETE', `/session/${id}`).catch(() => {});
            }
            try {
                process.kill(-pilote.pid, 'SIGTERM');
            } catch {
                // already gone
            }
            fs.rmSync(dossier, { recursive: true, force: true });
        },
    };
}

export function demarrer(nom) {
    return { chromium, firefox, webkit }[nom]();
}

export const MOTEURS = ['chromium', 'firefox', 'webkit'];

// The options of a describe whose tests are one per engine: they run side by side, since each
// drives a browser of its own and spends most of its time waiting on it, not computing.
export const CHAQUE_MOTEUR = { concurrency: MOTEURS.length };
