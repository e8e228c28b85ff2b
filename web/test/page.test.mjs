// The page in headless Chromium, used as a person uses it: keys typed, the screen read, and
// the screen compared with the one the native program gives on a real terminal (tmux) for
// the same keys. Also the drawing after each answer, and that the page makes no request
// outside the site and logs no error.
//
//   node --test web/test/
//
// SITE is the built site (build-web/site), PROGRAMME the native program (build/suppression),
// CAPTURES the folder for the screenshots (build-web/captures); CHROMIUM the browser, else
// the chromium on PATH.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { lancerNavigateur, servir, trouverChromium } from '../outils/navigateur.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const programme = path.resolve(racine, process.env.PROGRAMME ?? 'build/suppression');
const captures = path.resolve(racine, process.env.CAPTURES ?? 'build-web/captures');

const manque = [
    [fs.existsSync(path.join(site, 'index.html')), `no site built in ${site}`],
    [trouverChromium() !== null, 'no chromium on PATH (or in $CHROMIUM)'],
].find(([present]) => !present);
const sansTmux = (() => {
    try {
        execFileSync('tmux', ['-V']);
    } catch {
        return 'no tmux to show the native program on a real terminal';
    }
    return fs.existsSync(programme) ? false : `no native program at ${programme}`;
})();

// What a terminal shows, line by line, without the blanks at the end of lines and screens.
function nettoyer(lignes) {
    const propres = lignes.map((ligne) => ligne.replace(/\u00a0/g, ' ').trimEnd());
    while (propres.length > 0 && propres.at(-1) === '') {
        propres.pop();
    }
    return propres;
}

// Waits until `lire` gives what `attendu` accepts, for at most 10 s; returns the last reading.
async function attendre(lire, attendu) {
    const limite = Date.now() + 10_000;
    let lu = await lire();
    while (!attendu(lu) && Date.now() < limite) {
        await new Promise((r) => setTimeout(r, 50));
        lu = await lire();
    }
    return lu;
}

// The native program on a terminal of tmux's, of the page's size.
class Natif {
    constructor(colonnes, lignes) {
        this.socket = `suppression-${process.pid}-${Math.random().toString(36).slice(2)}`;
        this.tmux('new-session', '-d', '-s', 'p', '-x', String(colonnes), '-y', String(lignes), programme);
        this.tmux('set-option', '-t', 'p', 'remain-on-exit', 'on');
    }
    tmux(...mots) {
        return execFileSync('tmux', ['-L', this.socket, '-f', '/dev/null', ...mots], { encoding: 'utf8' });
    }
    // All the lines of the terminal, those scrolled off the top included. Once the program
    // has ended, tmux notes it in a last line of its own, left out here.
    ecran() {
        const lignes = this.tmux('capture-pane', '-p', '-t', 'p', '-S', '-', '-E', '-').split('\n');
        return nettoyer(lignes.filter((ligne) => !ligne.startsWith('Pane is dead')));
    }
    taper(touche) {
        const noms = { Enter: 'Enter', Backspace: 'BSpace', 'Control+U': 'C-u', 'Control+D': 'C-d', 'Control+C': 'C-c' };
        if (noms[touche]) {
            this.tmux('send-keys', '-t', 'p', noms[touche]);
        } else {
            this.tmux('send-keys', '-t', 'p', '-l', touche);
        }
    }
    fermer() {
        this.tmux('kill-server');
    }
}

describe('the page', { skip: manque?.[1] ?? false }, () => {
    let serveur;
    let navigateur;
    const horsDuSite = [];
    const erreurs = [];

    before(async () => {
        fs.mkdirSync(captures, { recursive: true });
        serveur = await servir(site);
        navigateur = await lancerNavigateur();
    });

    after(async () => {
        await navigateur?.close();
        await serveur?.fermer();
    });

    async function ouvrir(largeur = 1280, hauteur = 800) {
        const page = await navigateur.newPage({ viewport: { width: largeur, height: hauteur } });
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
        page.on('requestfailed', (requete) => erreurs.push(`failed: ${requete.url()}`));
        page.on('response', (reponse) => {
            if (reponse.status() >= 400) {
                erreurs.push(`${reponse.status()}: ${reponse.url()}`);
            }
        });
        await page.goto(serveur.adresse);
        return page;
    }

    const ecran = (page) =>
        page.evaluate(() => [...document.querySelectorAll('.xterm-rows > div')].map((d) => d.textContent)).then(nettoyer);
    const etat = (page) => page.locator('#etat').textContent();
    const alternative = (page) => page.locator('#dessin').getAttribute('aria-label');
    const taille = (page) =>
        page.evaluate(() => [Number(document.getElementById('terminal').dataset.colonnes), Number(document.getElementById('terminal').dataset.lignes)]);
    const invite = (lignes) => lignes.at(-1)?.startsWith('Quel element vous voulez supprimer :');
    const prompts = (lignes) => lignes.filter((l) => l.startsWith('Quel element')).length;

    // Waits until the page's screen shows the last lines of the native terminal, as many as
    // the page's screen holds; returns both.
    async function commeLeNatif(page, natif, attenduDuNatif) {
        const [, lignes] = await taille(page);
        const natives = await attendre(() => natif.ecran(), attenduDuNatif);
        const pareil = (vu) => vu.length >= Math.min(natives.length, lignes - 1) &&
            vu.join('\n') === natives.slice(-vu.length).join('\n');
        const vu = await attendre(() => ecran(page), pareil);
        return [vu, natives.slice(-Math.max(vu.length, 1))];
    }

    async function demarrer(largeur, hauteur) {
        const page = await ouvrir(largeur, hauteur);
        await attendre(() => ecran(page), invite);
        return page;
    }

    test('shows the first prompt before anything is typed', async () => {
        const page = await demarrer();
        const lignes = await ecran(page);
        assert.deepEqual(lignes, [
            'Vouz allez faire une teste sur la suppression dans une liste doublement chaine',
            '',
            "L'etat de la liste est :  3  7  8",
            '',
            '',
            'Quel element vous voulez supprimer :',
        ]);
        assert.equal(await alternative(page), 'tete → 3 ⇄ 7 ⇄ 8 → null');
        await page.close();
    });

    // Runs `corps(page, natif)` with the page and the native program on a terminal of the
    // page's size, both at their first prompt.
    async function avecLeNatif(corps) {
        const page = await demarrer();
        const [colonnes, lignes] = await taille(page);
        const natif = new Natif(colonnes, lignes);
        try {
            await attendre(() => natif.ecran(), invite);
            await corps(page, natif);
        } finally {
            natif.fermer();
            await page.close();
        }
    }

    // Types `touches` on both, then waits until the native terminal has shown them all (its
    // screen has changed and then stays the same for 200 ms, or `fini` accepts it) and the
    // page shows the same: returns the two screens.
    async function taperPartout(page, natif, touches, fini = () => true) {
        const avant = natif.ecran().join('\n');
        for (const touche of touches) {
            if (touche.length === 1) {
                await page.keyboard.type(touche);
            } else {
                await page.keyboard.press(touche);
            }
            natif.taper(touche);
        }
        let vu = avant;
        await attendre(async () => {
            const precedent = vu;
            await new Promise((r) => setTimeout(r, 200));
            vu = natif.ecran().join('\n');
            return vu !== avant && vu === precedent && fini(vu.split('\n'));
        }, (stable) => stable);
        return commeLeNatif(page, natif, () => true);
    }

    test('a dialogue typed key by key shows the native program\'s screen', { skip: sansTmux }, () =>
        avecLeNatif(async (page, natif) => {
            const etapes = [
                ['7', 'Enter'],
                ['9', 'Backspace', '5', 'Enter'],
                ['8', '8', 'Control+U', '3', ' ', '8', 'Enter'],
                // The list is empty: the last read waits, and its line is edited too.
                ['-', '1', 'x', 'Backspace', 'Backspace'],
            ];
            for (const touches of etapes) {
                const [vu, voulu] = await taperPartout(page, natif, touches);
                assert.deepEqual(vu, voulu, `after ${touches.join(' ')}`);
            }
            assert.equal(await alternative(page), 'tete → null');
            await page.screenshot({ path: path.join(captures, 'dialogue.png') });
        }));

    test('Ctrl-D at a prompt ends the input, as on a console, and the page says how it ended', { skip: sansTmux }, () =>
        avecLeNatif(async (page, natif) => {
            // Ctrl-D on a line with text hands it over without a line break: the 7 may go on,
            // so the read waits for more.
            let [vu, voulu] = await taperPartout(page, natif, ['7', 'Control+D']);
            assert.deepEqual(vu, voulu);
            assert.equal(prompts(vu), 1);
            // On the line now empty, it is the end of input: the 7 is a value and is removed,
            // then the closing text, and the end of input stays, so the last read ends the
            // program at once.
            [vu, voulu] = await taperPartout(page, natif, ['Control+D'], (l) => l.at(-1)?.includes('bye-bye'));
            assert.deepEqual(vu, voulu);
            assert.ok(vu.includes(' Suppression reussie de la valeur 7'));
            assert.ok(vu.at(-1).includes('bye-bye'));
            assert.match(await attendre(() => etat(page), (t) => /terminé/.test(t)), /code de sortie 0\./);
        }));

    test('Ctrl-C shows ^C and interrupts the program', async () => {
        const page = await demarrer();
        await page.keyboard.type('7');
        await page.keyboard.press('Control+C');
        const lignes = await attendre(() => ecran(page), (l) => l.at(-1)?.endsWith('^C'));
        assert.equal(lignes.at(-1), 'Quel element vous voulez supprimer : 7^C');
        assert.match(await attendre(() => etat(page), (t) => /interrompu/.test(t)), /code de sortie 130\./);
        // Keys typed now reach no program.
        await page.keyboard.type('3');
        assert.equal((await ecran(page)).at(-1), 'Quel element vous voulez supprimer : 7^C');
        await page.close();
    });

    test('once the program has ended, Enter or the button runs it again from the start', async () => {
        const page = await demarrer();
        for (const valeur of ['7', '3', '8', '1']) {
            await page.keyboard.type(valeur);
            await page.keyboard.press('Enter');
        }
        assert.match(await attendre(() => etat(page), (t) => /terminé/.test(t)), /code de sortie 0\./);
        assert.ok((await ecran(page)).at(-2).endsWith('bye-bye1') || (await ecran(page)).some((l) => l.includes('bye-bye')));
        assert.equal(await alternative(page), 'tete → null');
        await page.keyboard.press('Enter');
        const lignes = await attendre(() => ecran(page), (l) => invite(l) && prompts(l) === 1);
        assert.equal(lignes.length, 6, 'a fresh screen');
        assert.equal(await alternative(page), 'tete → 3 ⇄ 7 ⇄ 8 → null');
        await page.keyboard.press('Control+C');
        await attendre(() => etat(page), (t) => /interrompu/.test(t));
        await page.getByRole('button', { name: 'Relancer' }).click();
        await attendre(() => ecran(page), (l) => invite(l) && prompts(l) === 1);
        await page.keyboard.type('8');
        await page.keyboard.press('Enter');
        assert.equal(await attendre(() => alternative(page), (t) => t === 'tete → 3 ⇄ 7 → null'), 'tete → 3 ⇄ 7 → null');
        await page.close();
    });

    // After each answer: the text alternative, what is highlighted (the links rewritten and
    // tete when it moved), the element that left, and the caption.
    const reponses = [
        { valeur: '5', liste: 'tete → 3 ⇄ 7 ⇄ 8 → null', liens: 0, tete: false, libere: null, legende: /n’est pas dans la liste/ },
        { valeur: '7', liste: 'tete → 3 ⇄ 8 → null', liens: 2, tete: false, libere: 'val 7', legende: /intérieur/ },
        { valeur: '8', liste: 'tete → 3 → null', liens: 1, tete: false, libere: 'val 8', legende: /dernier/ },
        { valeur: '3', liste: 'tete → null', liens: 1, tete: true, libere: 'val 3', legende: /seul/ },
    ];
    test('the drawing follows every answer and shows what each removal rewrote', async () => {
        for (const [largeur, hauteur, nom] of [[1280, 800, 'bureau'], [390, 844, 'telephone']]) {
            const page = await demarrer(largeur, hauteur);
            const dessin = page.locator('#dessin');
            for (const r of reponses) {
                await page.keyboard.type(r.valeur);
                await page.keyboard.press('Enter');
                assert.equal(await attendre(() => alternative(page), (t) => t === r.liste), r.liste, nom);
                await attendre(() => page.locator('#legende').textContent(), (t) => r.legende.test(t));
                assert.equal(await dessin.locator('title').textContent(), r.liste);
                assert.equal(await dessin.locator('line.reecrit').count(), r.liens, `${r.valeur}, ${nom}`);
                assert.equal(await dessin.locator('.tete.reecrit').count(), r.tete ? 1 : 0);
                const libere = await dessin.locator('.libere text').allTextContents();
                assert.equal(libere.length === 0 ? null : libere[0], r.libere);
                assert.match(await page.locator('#legende').textContent(), r.legende);
                if (r.valeur === '7') {
                    await page.screenshot({ path: path.join(captures, `page-${nom}.png`), fullPage: true });
                }
            }
            await page.close();
        }
        // The first element, in a run of its own: tete moves, and the new first's precedent.
        const page = await demarrer();
        await page.keyboard.type('3');
        await page.keyboard.press('Enter');
        assert.equal(await attendre(() => alternative(page), (t) => t === 'tete → 7 ⇄ 8 → null'), 'tete → 7 ⇄ 8 → null');
        await attendre(() => page.locator('#legende').textContent(), (t) => /premier/.test(t));
        assert.equal(await page.locator('#dessin line.reecrit').count(), 2);
        assert.equal(await page.locator('#dessin .tete.reecrit').count(), 1);
        await page.close();
    });

    test('makes no request outside the site and logs no error', () => {
        assert.deepEqual(horsDuSite, []);
        assert.deepEqual(erreurs, []);
    });
});
