// The page in headless Chromium, used as people use it: keys typed, a phone's touch and soft
// keyboard emulated, a screen reader's view read (the accessibility tree, the live regions),
// forced colours and dark mode. The transcript is compared with what the native program shows
// on a real terminal (tmux) for the same keys.
//
//   node --test web/test/
//
// SITE is the built site (build-web/site), PROGRAMME the native program (build/suppression),
// CAPTURES the folder for the screenshots (build-web/captures); CHROMIUM the browser, else
// the chromium on PATH.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import AxeBuilder from '@axe-core/playwright';
import { lancerNavigateur, servir, trouverChromium } from '../outils/navigateur.mjs';
import { Natif, apresLesTouches, attendre, nettoyer, sansTmux } from '../outils/natif.mjs';
import { CAS_DES_PAS, codeDe, pointeDe } from '../outils/cas-des-pas.mjs';
import { COMPTER_LES_CREATIONS, apresImages } from '../outils/images.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const programme = path.resolve(racine, process.env.PROGRAMME ?? 'build/suppression');
const captures = path.resolve(racine, process.env.CAPTURES ?? 'build-web/captures');

const manque = [
    [fs.existsSync(path.join(site, 'index.html')), `no site built in ${site}`],
    [trouverChromium() !== null, 'no chromium on PATH (or in $CHROMIUM)'],
].find(([present]) => !present);
const pasDeTmux = sansTmux(programme);

const PREMIER_ECRAN = [
    'Vouz allez faire une teste sur la suppression dans une liste doublement chaine',
    '',
    "L'etat de la liste est :  3  7  8",
    '',
    '',
    'Quel element vous voulez supprimer :',
];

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

const LISTE_378 = 'tete pointe sur 3. 3 et 7 sont liés dans les deux sens. 7 et 8 sont liés dans les deux sens. Après 8, null';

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

describe('the page in Chromium', { skip: manque?.[1] ?? false }, () => {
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

    async function ouvrir(options = {}) {
        const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 }, ...options });
        const page = await contexte.newPage();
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

    test('shows the first prompt before anything is typed, the field focused on a desktop', async () => {
        const page = await ouvrir();
        assert.deepEqual(await lignes(page), PREMIER_ECRAN);
        assert.equal(await alternative(page), LISTE_378);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'reponse');
        assert.match(await attendre(() => etat(page), (t) => /attend votre réponse/.test(t)), /attend votre réponse/);
        await page.fermer();
    });

    // Runs `corps(page, natif)` with the page and the native program on tmux's terminal, both
    // at their first prompt.
    async function avecLeNatif(corps) {
        const page = await ouvrir();
        const natif = new Natif(programme);
        try {
            await attendre(() => natif.ecran(), invite);
            await corps(page, natif);
        } finally {
            natif.fermer();
            await page.fermer();
        }
    }

    // Types `touches` on both, then waits until both show the same lines: returns the two.
    async function taperPartout(page, natif, touches, fini) {
        const avant = natif.ecran().join('\n');
        for (const touche of touches) {
            if (touche.length === 1) {
                await page.keyboard.type(touche);
            } else {
                await page.keyboard.press(touche);
            }
            natif.taper(touche);
        }
        const natives = await apresLesTouches(natif, avant, fini);
        const vu = await attendre(() => lignes(page), (l) => l.join('\n') === natives.join('\n'));
        return [vu, natives];
    }

    test('a dialogue typed key by key shows the native program\'s lines', { skip: pasDeTmux }, () =>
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
            assert.equal(await alternative(page), 'tete vaut null, la liste est vide');
            assert.match(await attendre(() => etat(page), (t) => /dernière réponse/.test(t)), /texte de fin et attend une dernière réponse/);
            await page.screenshot({ path: path.join(captures, 'dialogue.png') });
        }));

    test('Ctrl-D at a prompt ends the input, as on a console, and the page says how it ended', { skip: pasDeTmux }, () =>
        avecLeNatif(async (page, natif) => {
            // Ctrl-D on a line with text hands it over without a line break: the 7 may go on,
            // so the read waits for more.
            let [vu, voulu] = await taperPartout(page, natif, ['7', 'Control+D']);
            assert.deepEqual(vu, voulu);
            assert.equal(prompts(vu), 1);
            // On the line now empty, it is the end of input: the 7 is a value and is removed,
            // then the closing text, and the last read ends the program at once.
            [vu, voulu] = await taperPartout(page, natif, ['Control+D'], (l) => l.at(-1)?.includes('bye-bye'));
            assert.deepEqual(vu, voulu);
            assert.ok(vu.includes(' Suppression reussie de la valeur 7'));
            assert.match(await attendre(() => etat(page), (t) => /terminé/.test(t)), /code de sortie 0\./);
        }));

    test('Ctrl-C shows ^C and interrupts the program, or copies the text selected', async () => {
        const page = await ouvrir();
        // With text selected in the field, Ctrl-C copies it and the program goes on.
        await page.keyboard.type('75');
        await page.keyboard.press('Shift+ArrowLeft');
        await page.keyboard.press('Control+C');
        assert.equal(await page.locator('#reponse').inputValue(), '75');
        assert.match(await etat(page), /attend/);
        await page.keyboard.press('End');
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Control+C');
        const l = await attendre(() => lignes(page), (x) => x.at(-1)?.endsWith('^C'));
        assert.equal(l.at(-1), 'Quel element vous voulez supprimer : ^C');
        assert.match(await attendre(() => etat(page), (t) => /interrompu/.test(t)), /code de sortie 130\./);
        // Keys typed now reach no program.
        await page.keyboard.type('3');
        await page.evaluate(apresImages(10));
        assert.equal((await transcript(page)).endsWith('^C'), true);
        await page.fermer();
    });

    test('once the program has ended, Enter or Relancer runs it again on an empty transcript', async () => {
        const page = await ouvrir();
        for (const valeur of ['7', '3', '8']) {
            await repondre(page, valeur);
        }
        await page.keyboard.type('1');
        await page.keyboard.press('Enter');
        assert.match(await attendre(() => etat(page), (t) => /terminé/.test(t)), /code de sortie 0\./);
        assert.ok((await attendre(() => transcript(page), (t) => t.endsWith('bye-bye1\n'))).endsWith('bye-bye1\n'));
        // Enter right after the end: a fresh run, and the keys typed next go to it.
        await page.keyboard.press('Enter');
        await page.keyboard.type('8');
        await page.keyboard.press('Enter');
        const texte = await attendreTexte(page, 'Suppression reussie de la valeur 8');
        // As on a console, what is typed before the program has printed anything is shown
        // where it was typed: before the banner.
        assert.equal(texte.split('Vouz allez').length, 2, 'the old run is gone');
        assert.ok(!texte.includes('bye-bye'), 'the old run is gone');
        assert.equal(prompts(await lignes(page)), 2);
        assert.equal(await alternative(page), 'tete pointe sur 3. 3 et 7 sont liés dans les deux sens. Après 7, null');
        // Relancer, even while the program runs.
        await page.getByRole('button', { name: 'Relancer' }).click();
        assert.deepEqual(await attendre(() => lignes(page), (x) => prompts(x) === 1 && invite(x)), PREMIER_ECRAN);
        await page.keyboard.type('3');
        await page.keyboard.press('Enter');
        assert.equal(await attendre(() => alternative(page), (t) => t.startsWith('tete pointe sur 7')), 'tete pointe sur 7. 7 et 8 sont liés dans les deux sens. Après 8, null');
        await page.fermer();
    });

    test('the buttons do what Ctrl-D and Ctrl-C do, and are large enough for a finger', async () => {
        const page = await ouvrir();
        for (const nom of ['Fin de l\'entrée', 'Interrompre', 'Relancer']) {
            const boite = await page.getByRole('button', { name: nom }).boundingBox();
            assert.ok(boite.width >= 44 && boite.height >= 44, `${nom}: ${boite.width}×${boite.height}`);
        }
        await page.keyboard.type('7');
        await page.getByRole('button', { name: 'Fin de l\'entrée' }).click();
        await page.getByRole('button', { name: 'Fin de l\'entrée' }).click();
        assert.match(await attendre(() => etat(page), (t) => /terminé/.test(t)), /code de sortie 0\./);
        // The transcript shows what was written at the next frame, maybe after the status.
        await attendreTexte(page, 'Quel element vous voulez supprimer : 7 \n Suppression reussie de la valeur 7');
        assert.ok((await transcript(page)).includes('Quel element vous voulez supprimer : 7 \n Suppression reussie de la valeur 7'));
        await page.getByRole('button', { name: 'Relancer' }).click();
        await attendre(() => lignes(page), (l) => prompts(l) === 1 && invite(l));
        await page.getByRole('button', { name: 'Interrompre' }).click();
        assert.match(await attendre(() => etat(page), (t) => /interrompu/.test(t)), /130/);
        // Once the program has ended, nothing invites more input but Relancer and Enter: Fin
        // and Interrompre are off, the focus that Interrompre had is on Relancer, and the
        // field has no underline.
        const fini = () => page.evaluate(() => ({
            fin: document.getElementById('fin').disabled,
            interrompre: document.getElementById('interrompre').disabled,
            focus: document.activeElement.id,
            trait: getComputedStyle(document.getElementById('reponse')).borderBottomColor,
        }));
        assert.deepEqual(await fini(), { fin: true, interrompre: true, focus: 'relancer', trait: 'rgba(0, 0, 0, 0)' });
        await page.keyboard.press('Enter');
        await attendre(() => lignes(page), (l) => prompts(l) === 1 && invite(l));
        const relance = await fini();
        assert.equal(relance.fin || relance.interrompre, false, 'a new run turns them on again');
        assert.notEqual(relance.trait, 'rgba(0, 0, 0, 0)');
        await page.fermer();
    });

    test('a Tab pasted in an answer is a blank, and Backspace removes a whole character', async () => {
        const page = await ouvrir();
        // Pasted text arrives as one insertion, Tab and line break included.
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Input.insertText', { text: '7\t3' });
        await page.keyboard.press('Enter');
        await attendreTexte(page, 'Suppression reussie de la valeur 3');
        assert.ok((await transcript(page)).includes('supprimer : 7\t3\n'));
        await page.keyboard.type('8😀');
        await page.keyboard.press('Backspace');
        assert.equal(await page.locator('#reponse').inputValue(), '8');
        await page.fermer();
    });

    test('pasted text: without a line break it stays in the field, lone CRs end lines, and a line longer than a read is read whole', async () => {
        const page = await ouvrir();
        await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serveur.adresse });
        const coller = async (texte) => {
            await page.evaluate((t) => navigator.clipboard.writeText(t), texte);
            await page.keyboard.press('Control+V');
        };
        await coller('75');
        assert.equal(await page.locator('#reponse').inputValue(), '75', 'text with no line break is kept in the field');
        assert.equal(prompts(await lignes(page)), 1, 'and nothing is handed over');
        await page.keyboard.press('Control+U');
        // Line breaks as old Macs wrote them.
        await coller('7\r5\r');
        const texte = await attendreTexte(page, "l'element 5   n'existe pas dans la liste");
        assert.ok(texte.includes('supprimer : 7\n5\n \n Suppression reussie de la valeur 7'), texte.slice(-400));
        assert.ok(!texte.includes('\r'), 'no CR reaches the transcript');
        assert.equal(await page.locator('#reponse').inputValue(), '');
        // The status says again that the program waits, once it has answered.
        assert.equal(await attendre(() => etat(page), (t) => t === 'Le programme attend votre réponse.'), 'Le programme attend votre réponse.');
        // 20,000 blanks and a value: one line far longer than what the program reads at once.
        await coller(`${' '.repeat(20_000)}3\n`);
        await attendreTexte(page, 'Suppression reussie de la valeur 3');
        assert.equal(await attendre(() => alternative(page), (t) => t.startsWith('tete pointe sur 8')), 'tete pointe sur 8. Après 8, null');
        await page.fermer();
    });

    test('a selection made in the transcript by the mouse stays, and the field does not take the focus', async () => {
        const page = await ouvrir();
        const boite = await page.evaluate(() => {
            const range = document.createRange();
            range.selectNodeContents(document.getElementById('journal').querySelector('.bloc span').firstChild);
            const r = range.getClientRects()[0];
            return { x: r.left, y: r.top + r.height / 2, largeur: r.width };
        });
        await page.locator('#relancer').focus();
        await page.mouse.move(boite.x + 2, boite.y);
        await page.mouse.down();
        await page.mouse.move(boite.x + boite.largeur / 2, boite.y, { steps: 5 });
        await page.mouse.up();
        assert.ok((await page.evaluate(() => String(document.getSelection()))).startsWith('Vouz allez'));
        assert.notEqual(await page.evaluate(() => document.activeElement.id), 'reponse');
        // A plain click, with nothing selected, gives the field the focus.
        await page.mouse.click(boite.x + 2, boite.y + 40);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'reponse');
        await page.fermer();
    });

    // Each way a phone's keyboard, an input method or dictation puts text in the field, and
    // the program must be handed what the field showed.
    const champ = 'document.getElementById("reponse")';
    const dansUneTache = (code) => `(() => { const c = ${champ}; ${code} })()`;
    // What the transcript shows of an answer that reached the program as the line `v`, and
    // only it: the line, then the program's own text.
    const reussie = (v) => `supprimer : ${v}\n \n Suppression reussie de la valeur ${v}`;
    const saisies = [
        {
            nom: 'plain d, u and c, which are text, not Ctrl-D, Ctrl-U and Ctrl-C',
            faire: async (page) => {
                await page.keyboard.type('duc');
                if ((await page.evaluate(`${champ}.value`)) !== 'duc') {
                    throw new Error(`the field holds "${await page.evaluate(`${champ}.value`)}" after d, u, c`);
                }
                for (let i = 0; i < 3; i++) {
                    await page.keyboard.press('Backspace');
                }
                await page.keyboard.type('7');
                await page.keyboard.press('Enter');
            },
            attendu: reussie('7'),
        },
        {
            nom: 'a line break from the keyboard with the caret in the middle of the text',
            faire: async (page, cdp) => {
                await cdp.send('Input.insertText', { text: '75' });
                await page.evaluate(dansUneTache(`
                    c.setSelectionRange(1, 1);
                    const e = new InputEvent('beforeinput', { inputType: 'insertLineBreak', bubbles: true, cancelable: true });
                    if (c.dispatchEvent(e)) { c.setRangeText('\\n', 1, 1, 'end'); c.dispatchEvent(new InputEvent('input', { inputType: 'insertLineBreak', bubbles: true })); }`));
            },
            attendu: "supprimer : 75\n \n  l'element 75   n'existe pas dans la liste",
        },
        {
            nom: 'text inserted with no key event, then Enter',
            faire: async (page, cdp) => {
                await cdp.send('Input.insertText', { text: '7' });
                await page.keyboard.press('Enter');
            },
            attendu: reussie('7'),
        },
        {
            nom: 'keyCode 229 with its edit in one task, as Android does, for the text and for Enter',
            faire: async (page) => {
                await page.evaluate(dansUneTache(`
                    c.dispatchEvent(new KeyboardEvent('keydown', { key: 'Unidentified', keyCode: 229, bubbles: true, cancelable: true }));
                    c.value += '7';
                    c.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: '7', bubbles: true }));`));
                await page.evaluate(dansUneTache(`
                    c.dispatchEvent(new KeyboardEvent('keydown', { key: 'Unidentified', keyCode: 229, bubbles: true, cancelable: true }));
                    const e = new InputEvent('beforeinput', { inputType: 'insertLineBreak', bubbles: true, cancelable: true });
                    if (c.dispatchEvent(e)) { c.value += '\\n'; c.dispatchEvent(new InputEvent('input', { inputType: 'insertLineBreak', bubbles: true })); }`));
            },
            attendu: reussie('7'),
        },
        {
            nom: 'Enter as a line break with no key event',
            faire: async (page, cdp) => {
                await cdp.send('Input.insertText', { text: '8' });
                await cdp.send('Input.insertText', { text: '\n' });
            },
            attendu: reussie('8'),
        },
        {
            nom: 'a deletion with a key event',
            faire: async (page) => {
                await page.keyboard.type('75');
                await page.keyboard.press('Backspace');
                await page.keyboard.press('Enter');
            },
            attendu: reussie('7'),
        },
        {
            nom: 'a deletion with no key event',
            faire: async (page, cdp) => {
                await cdp.send('Input.insertText', { text: '75' });
                await page.evaluate(dansUneTache(`
                    c.setRangeText('', c.value.length - 1, c.value.length, 'end');
                    c.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward', bubbles: true }));`));
                await page.keyboard.press('Enter');
            },
            attendu: reussie('7'),
        },
        {
            nom: 'a suggestion that replaces 57 with 7',
            faire: async (page, cdp) => {
                await cdp.send('Input.insertText', { text: '57' });
                await page.evaluate(`${champ}.select()`);
                await cdp.send('Input.insertText', { text: '7' });
                await page.keyboard.press('Enter');
            },
            attendu: reussie('7'),
        },
        {
            nom: 'a composition committed',
            faire: async (page, cdp) => {
                await cdp.send('Input.imeSetComposition', { text: '3', selectionStart: 1, selectionEnd: 1 });
                await cdp.send('Input.insertText', { text: '3' });
                await page.keyboard.press('Enter');
            },
            attendu: reussie('3'),
        },
        {
            nom: 'a composition still open at Enter, which confirms it',
            faire: async (page, cdp) => {
                await cdp.send('Input.imeSetComposition', { text: '8', selectionStart: 1, selectionEnd: 1 });
                await page.evaluate(dansUneTache(`
                    c.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', keyCode: 13, isComposing: true, bubbles: true, cancelable: true }));`));
                await cdp.send('Input.insertText', { text: '8' });
                if ((await page.evaluate(`${champ}.value`)) !== '8') {
                    throw new Error('the composition was handed over at its Enter');
                }
                await page.keyboard.press('Enter');
            },
            attendu: reussie('8'),
        },
        {
            nom: 'autocorrect turning fni into fin, which ends the dialogue',
            faire: async (page, cdp) => {
                await cdp.send('Input.insertText', { text: 'fni' });
                await page.evaluate(dansUneTache(`
                    c.value = 'fin ';
                    c.dispatchEvent(new InputEvent('input', { inputType: 'insertReplacementText', data: 'fin ', bubbles: true }));`));
                await page.keyboard.press('Enter');
            },
            attendu: 'supprimer : fin \n\n\nLa liste est vide maintenant, bye-bye',
        },
    ];

    for (const saisie of saisies) {
        test(`soft keyboard, 390×844 with touch: ${saisie.nom}`, async () => {
            const page = await ouvrir({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
            // No focus without a gesture; the first tap on the console gives it.
            assert.notEqual(await page.evaluate(() => document.activeElement.id), 'reponse');
            await page.locator('#journal').tap();
            assert.equal(await page.evaluate(() => document.activeElement.id), 'reponse');
            const cdp = await page.context().newCDPSession(page);
            await saisie.faire(page, cdp);
            const texte = await attendreTexte(page, saisie.attendu);
            assert.ok(texte.includes(saisie.attendu), texte.slice(-300));
            // One line only was handed over: once what was typed is on screen and the program
            // has answered all of it, one prompt more than at the start (none at the end).
            await page.evaluate(() => new Promise((fini) => requestAnimationFrame(() => requestAnimationFrame(fini))));
            const fin = await attendre(() => transcript(page), (t) => t.endsWith('supprimer : ') || t.endsWith('bye-bye'));
            assert.equal(fin.split('Quel element').length - 1, saisie.attendu.includes('bye-bye') ? 1 : 2, fin.slice(-300));
            await page.fermer();
        });
    }

    test('the field has its name and what soft keyboards need, and the log for screen readers holds the transcript', async () => {
        const page = await ouvrir({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
        const attributs = await page.evaluate(() => {
            const c = document.getElementById('reponse');
            return Object.fromEntries(['autocomplete', 'autocapitalize', 'autocorrect', 'spellcheck', 'enterkeyhint'].map((a) => [a, c.getAttribute(a)]));
        });
        assert.deepEqual(attributs, { autocomplete: 'off', autocapitalize: 'off', autocorrect: 'off', spellcheck: 'false', enterkeyhint: 'send' });
        assert.ok(parseFloat(await page.locator('#reponse').evaluate((c) => getComputedStyle(c).fontSize)) >= 16);
        await page.locator('#journal').tap();
        const arbre = await page.locator('body').ariaSnapshot();
        assert.match(arbre, /textbox "Votre réponse"/);
        assert.match(arbre, /- log: "Vouz allez faire une teste/);
        assert.ok(await page.locator('.toucher').isVisible(), 'the touch hint is shown');
        await repondre(page, '7');
        // One element per frame's output, apart from the field: the banner's, then the answer's.
        assert.deepEqual(await page.locator('#lu > div').allTextContents(), [(await transcript(page)).slice(0, (await transcript(page)).indexOf('7\n')), (await transcript(page)).slice((await transcript(page)).indexOf('7\n'))]);
        assert.equal(await page.locator('#lu').textContent(), await transcript(page), 'the log holds the transcript');
        assert.equal(await page.locator('#reponse').getAttribute('aria-describedby'), null, 'nothing is said again with the field');
        await page.fermer();
    });

    // After each answer: the text alternative, what is highlighted (the links rewritten and
    // tete's arrow when it moved), the element that left, and the caption.
    const reponses = [
        { valeur: '5', liste: LISTE_378, liens: 0, tete: false, libere: null, legende: /^5 n’est pas dans la liste, elle ne change pas\.$/ },
        { valeur: '7', liste: 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null', liens: 2, tete: false, libere: '7', legende: /^7 est retiré de la liste\. C’était un élément intérieur\. /u },
        { valeur: '8', liste: 'tete pointe sur 3. Après 3, null', liens: 1, tete: false, libere: '8', legende: /^8 est retiré de la liste\. C’était le dernier élément\. /u },
        { valeur: '3', liste: 'tete vaut null, la liste est vide', liens: 0, tete: true, libere: '3', legende: /^3 est retiré de la liste\. C’était le seul élément, tete devient null\.$/ },
    ];
    const reecrits = (dessin) => dessin.locator('[data-reecrit]:not([data-de="tete"])').count();
    const teteReecrite = (dessin) => dessin.locator('[data-reecrit][data-de="tete"]').count();
    test('the drawing follows every answer and shows what each removal rewrote', async () => {
        for (const [largeur, hauteur, nom] of [[1280, 800, 'bureau'], [390, 844, 'telephone']]) {
            const page = await ouvrir({ viewport: { width: largeur, height: hauteur } });
            const dessin = page.locator('#dessin');
            assert.equal(await attendre(() => page.locator('#legende').textContent(), (t) => t !== ''), 'La liste que le programme vient de construire.');
            for (const r of reponses) {
                await repondre(page, r.valeur);
                assert.equal(await attendre(() => alternative(page), (t) => t === r.liste), r.liste, nom);
                assert.match(await attendre(() => page.locator('#legende').textContent(), (t) => r.legende.test(t)), r.legende, `the caption after ${r.valeur}, ${nom}`);
                assert.equal(await dessin.locator('title').count(), 0, 'its name is given once');
                assert.equal(await reecrits(dessin), r.liens, `${r.valeur}, ${nom}`);
                assert.equal(await teteReecrite(dessin), r.tete ? 1 : 0);
                const libere = await dessin.locator('[data-libere]').evaluateAll((blocs) => blocs.map((b) => b.dataset.val));
                assert.deepEqual(libere, r.libere === null ? [] : [r.libere]);
                if (r.valeur === '7') {
                    await page.screenshot({ path: path.join(captures, `page-${nom}.png`), fullPage: true });
                }
            }
            assert.equal(await page.locator('#legende').getAttribute('aria-live'), null, 'the caption is no live region');
            await page.fermer();
        }
        // The first element, in a run of its own: tete moves, and the new first's precedent.
        const page = await ouvrir();
        await repondre(page, '3');
        assert.match(await attendre(() => page.locator('#legende').textContent(), (t) => /premier/.test(t)), /^3 est retiré de la liste\. C’était le premier élément/);
        assert.equal(await reecrits(page.locator('#dessin')), 1);
        assert.equal(await teteReecrite(page.locator('#dessin')), 1);
        await page.fermer();
    });

    test('axe-core finds no violation, loaded, after a removal, an absent value and the end', async () => {
        for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
            const page = await ouvrir({ viewport });
            const etats = [['chargée', null], ['après une suppression', '7'], ['après une valeur absente', '5'], ['terminée', 'x']];
            for (const [nom, valeur] of etats) {
                if (valeur !== null) {
                    await repondre(page, valeur);
                }
                if (nom === 'terminée') {
                    await attendre(() => etat(page), (t) => /terminé/.test(t));
                }
                const { violations } = await new AxeBuilder({ page }).analyze();
                assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], `${nom}, ${viewport.width} px`);
            }
            await page.fermer();
        }
    });

    test('a screen reader hears each answer at once, and Tab leaves the field forward', async () => {
        const page = await ouvrir({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
        await page.locator('#journal').tap();
        const cdp = await page.context().newCDPSession(page);
        // How soon each answer reaches the log is a figure of bench/web.mjs.
        for (let i = 0; i < 10; i++) {
            const avant = (await transcript(page)).length;
            await cdp.send('Input.insertText', { text: '5' });
            await cdp.send('Input.insertText', { text: '\n' });
            const texte = await attendre(() => transcript(page), (t) => t.length > avant && t.endsWith('supprimer : '));
            assert.ok(texte.slice(avant).includes("l'element 5   n'existe pas dans la liste"));
        }
        const arbre = await page.locator('body').ariaSnapshot();
        assert.doesNotMatch(arbre, /Too much output|navigate to rows/i);
        assert.equal((arbre.match(/l'element 5 +n'existe pas/g) ?? []).length, 10, 'each answer once in the log');
        await page.fermer();

        const bureau = await ouvrir();
        const ordre = [];
        for (let i = 0; i < 4; i++) {
            await bureau.keyboard.press('Tab');
            ordre.push(await bureau.evaluate(() => {
                const e = document.activeElement;
                const style = getComputedStyle(e);
                return { id: e.id, outline: style.outlineStyle, largeur: parseFloat(style.outlineWidth), couleur: style.outlineColor, fond: getComputedStyle(document.body).backgroundColor };
            }));
        }
        assert.deepEqual(ordre.map((e) => e.id), ['fin', 'interrompre', 'relancer', ordre[3].id]);
        for (const e of ordre.slice(0, 3)) {
            assert.ok(e.outline !== 'none' && e.largeur >= 2, `${e.id} shows its focus`);
            assert.ok(contraste(e.couleur, e.fond) >= 3, `${e.id}: its focus ring has ${contraste(e.couleur, e.fond).toFixed(2)}:1`);
        }
        await bureau.fermer();
    });

    test('the drawing keeps its contrast in light, dark and forced colours', async () => {
        for (const [colorScheme, forcedColors] of [['light', 'none'], ['dark', 'none'], ['dark', 'active'], ['light', 'active']]) {
            const page = await ouvrir({ colorScheme, forcedColors });
            await repondre(page, '3'); // tete moves: highlighted text and links
            await attendre(() => page.locator('#legende').textContent(), (t) => /premier/.test(t));
            const mesures = await page.evaluate(() => {
                const fond = getComputedStyle(document.querySelector('.liste')).backgroundColor;
                const val = getComputedStyle(document.querySelector('#dessin rect.val')).fill;
                // A text lies on the val cell whose box holds its middle, or on the page.
                const surVal = (t) => {
                    const b = t.getBoundingClientRect();
                    const x = (b.left + b.right) / 2;
                    const y = (b.top + b.bottom) / 2;
                    return [...(t.closest('[data-bloc]:not([data-libere])')?.querySelectorAll('rect.val') ?? [])].some((r) => {
                        const c = r.getBoundingClientRect();
                        return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                    });
                };
                const textes = [...document.querySelectorAll('#dessin text')].map((t) => ({
                    quoi: t.textContent,
                    couleur: getComputedStyle(t).fill,
                    derriere: surVal(t) ? val : fond,
                }));
                const traits = [...document.querySelectorAll('#dessin .lien, #dessin [data-bloc] rect, #dessin [data-pointeur] rect')]
                    .map((l) => ({ quoi: l.getAttribute('class') ?? l.tagName, couleur: getComputedStyle(l).stroke }));
                return { fond, textes, traits };
            });
            const nom = `${colorScheme}, forced colours ${forcedColors}`;
            for (const t of mesures.textes) {
                assert.ok(contraste(t.couleur, t.derriere) >= 4.5, `${nom}: text ${t.quoi} has ${contraste(t.couleur, t.derriere).toFixed(2)}:1`);
            }
            for (const t of mesures.traits) {
                assert.ok(contraste(t.couleur, mesures.fond) >= 3, `${nom}: ${t.quoi} has ${contraste(t.couleur, mesures.fond).toFixed(2)}:1`);
            }
            await page.screenshot({ path: path.join(captures, `couleurs-${colorScheme}-${forcedColors}.png`), fullPage: true });
            await page.fermer();
        }
    });

    test('on a phone the lines stay whole, and the field and the drawing stay in view', async () => {
        const page = await ouvrir({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
        await page.locator('#journal').tap();
        for (const valeur of ['1234', '-123', '7']) {
            await repondre(page, valeur);
        }
        // Each line of the transcript is laid on as many rows as it has: one, but for the
        // 80-column first line.
        const rangees = await page.evaluate(() => {
            const journal = document.getElementById('journal');
            const hauteur = parseFloat(getComputedStyle(journal).lineHeight);
            const texte = journal.textContent;
            const resultat = [];
            let debut = 0;
            for (const ligne of texte.split('\n')) {
                if (ligne.trim() !== '') {
                    const range = document.createRange();
                    const [noeud, decalage] = (() => {
                        let reste = debut;
                        const marcheur = document.createTreeWalker(journal, NodeFilter.SHOW_TEXT);
                        for (let n = marcheur.nextNode(); n; n = marcheur.nextNode()) {
                            if (reste <= n.length) {
                                return [n, reste];
                            }
                            reste -= n.length;
                        }
                        return [null, 0];
                    })();
                    range.setStart(noeud, decalage);
                    range.setEnd(noeud, Math.min(noeud.length, decalage + ligne.trimEnd().length));
                    resultat.push({ ligne, rangees: Math.round(range.getBoundingClientRect().height / hauteur) });
                }
                debut += ligne.length + 1;
            }
            return { resultat, police: parseFloat(getComputedStyle(journal).fontSize) };
        });
        assert.ok(rangees.police >= 13, `the transcript's font is ${rangees.police} px`);
        for (const { ligne, rangees: n } of rangees.resultat) {
            if (!ligne.startsWith('Vouz allez')) {
                assert.equal(n, 1, `"${ligne}" is laid on ${n} rows`);
            }
        }
        await page.fermer();

        // With the soft keyboard open: 390×470.
        const basse = await ouvrir({ viewport: { width: 390, height: 470 }, hasTouch: true, isMobile: true });
        await basse.locator('#journal').tap();
        for (const valeur of ['5', '7', '9', '8']) {
            await repondre(basse, valeur);
            await basse.evaluate(apresImages(2));
            const vue = await basse.evaluate(() => {
                const dedans = (r) => r.top >= 0 && r.bottom <= innerHeight;
                const champ = document.getElementById('reponse').getBoundingClientRect();
                const dessin = document.getElementById('dessin').getBoundingClientRect();
                const dessus = document.elementFromPoint(champ.left + 2, (champ.top + champ.bottom) / 2);
                const lettres = [...document.querySelectorAll('#dessin text')].map((t) => t.getBoundingClientRect().height);
                return { champ: dedans(champ) && dessus?.id === 'reponse', dessin: dedans(dessin), lettres: Math.min(...lettres) };
            });
            assert.ok(vue.champ, `after ${valeur}: the field is in view and not covered`);
            assert.ok(vue.dessin, `after ${valeur}: the drawing is in view`);
            // A text box is about 1.2 times its letters' size.
            assert.ok(vue.lettres / 1.2 >= 10, `after ${valeur}: the drawing's letters are ${(vue.lettres / 1.2).toFixed(1)} px`);
        }
        await basse.screenshot({ path: path.join(captures, 'telephone-clavier.png') });

        // The transcript scrolls back by a finger, and shows its end after the next answer.
        const cdp = await basse.context().newCDPSession(basse);
        const avant = await basse.locator('#journal').evaluate((j) => j.scrollTop);
        const boite = await basse.locator('#journal').boundingBox();
        const x = boite.x + boite.width / 2;
        const point = (y) => [{ x, y, id: 1 }];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(boite.y + 20) });
        for (let y = boite.y + 30; y < boite.y + boite.height - 5; y += 10) {
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(y) });
        }
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        const apres = await attendre(() => basse.locator('#journal').evaluate((j) => j.scrollTop), (t) => t < avant);
        assert.ok(apres < avant, `the finger scrolled the transcript back (${avant} → ${apres})`);
        await basse.locator('#reponse').focus();
        await repondre(basse, '3');
        await basse.evaluate(apresImages(2));
        const fin = await basse.locator('#journal').evaluate((j) => j.scrollHeight - j.scrollTop - j.clientHeight);
        assert.ok(fin < 2, 'the transcript shows its end after an answer');
        await basse.fermer();
    });

    test('a learner who scrolls away from the field is not brought back by an output or a state', async () => {
        // At load, the program's code held back a second: the learner scrolls to the bottom of
        // the page, to Votre liste, before the banner comes, as a test's click does right after
        // an output. The field has the focus all along.
        const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 } });
        const loin = await contexte.newPage();
        await loin.route('**/suppression.wasm', async (route) => {
            await new Promise((resoudre) => setTimeout(resoudre, 1000));
            await route.continue();
        });
        await loin.goto(serveur.adresse, { waitUntil: 'domcontentloaded' });
        await loin.evaluate(() => scrollTo(0, document.documentElement.scrollHeight));
        const avant = await loin.evaluate(() => scrollY);
        await attendre(() => lignes(loin), invite);
        await attendre(() => etat(loin), (t) => /attend votre réponse/.test(t));
        await loin.evaluate(apresImages(2));
        assert.ok(avant > 800, `scrolled to ${avant}`);
        assert.equal(await loin.evaluate(() => document.activeElement.id), 'reponse');
        assert.equal(await loin.evaluate(() => scrollY), avant, 'the page stays where the learner scrolled to');
        await contexte.close();

        // Where the field is seen, the end's state, which is longer, is kept in view with it.
        const page = await ouvrir();
        for (const valeur of ['7', '3', '8']) {
            await repondre(page, valeur);
        }
        await attendre(() => etat(page), (t) => /La liste est vide/.test(t));
        await page.evaluate(apresImages(2));
        const vue = await page.evaluate(() => Object.fromEntries(['etat', 'reponse'].map((id) => {
            const b = document.getElementById(id).getBoundingClientRect();
            return [id, b.top >= 0 && b.bottom <= innerHeight];
        })));
        assert.deepEqual(vue, { etat: true, reponse: true });
        await page.fermer();
    });

    test('10,000 answers pasted with Ctrl+V leave the page responsive, and Ctrl-C stops them', async () => {
        const page = await ouvrir();
        await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serveur.adresse });
        // Responsive: the page paints while it answers, the transcript longer from frame to
        // frame, rather than once at the end. The longest task and Ctrl-C's delay are figures
        // of bench/web.mjs.
        await page.evaluate(() => {
            window.croissances = 0;
            let taille = document.getElementById('journal').textContent.length;
            const image = () => {
                const t = document.getElementById('journal').textContent.length;
                window.croissances += t > taille ? 1 : 0;
                taille = t;
                requestAnimationFrame(image);
            };
            requestAnimationFrame(image);
        });
        await page.evaluate(() => navigator.clipboard.writeText('5\n'.repeat(10_000)));
        await page.keyboard.press('Control+V');
        // Ctrl-C while the answers are still being handled.
        await attendre(() => transcript(page), (t) => (t.match(/n'existe/g) ?? []).length > 50);
        const croissances = await page.evaluate(() => window.croissances);
        await page.keyboard.press('Control+C');
        await attendre(() => etat(page), (t) => /interrompu/.test(t));
        const taille = (await transcript(page)).length;
        await page.evaluate(apresImages(30));
        assert.equal((await transcript(page)).length, taille, 'nothing more is answered after Ctrl-C');
        assert.ok((await transcript(page)).endsWith('^C'));
        const reponses = ((await transcript(page)).match(/n'existe/g) ?? []).length;
        assert.ok(reponses < 10_000, `all ${reponses} answers were handled before Ctrl-C took effect`);
        assert.ok(croissances >= 2, `the transcript grew in ${croissances} frames of the first 50 answers`);
        await page.fermer();
    });

    test('a long dialogue keeps every byte, its transcript in closed blocks of whole lines', async () => {
        const page = await ouvrir();
        await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serveur.adresse });
        // The reads served at once, within a task, against those that wait for a task of their
        // own: counted by the timers that the page sets while it answers.
        await page.evaluate(() => {
            window.minuteries = 0;
            const avant = window.setTimeout;
            window.setTimeout = (...args) => {
                window.minuteries += 1;
                return avant(...args);
            };
        });
        const n = 400;
        await page.evaluate((texte) => navigator.clipboard.writeText(texte), '5\n'.repeat(n));
        await page.keyboard.press('Control+V');
        const texte = await attendre(() => transcript(page), (t) => t.split('Quel element').length === n + 2 && t.endsWith('supprimer : '), 60_000);
        // As on a terminal: the pasted lines shown where they were pasted, after the first
        // prompt, then what the program printed for them, byte for byte the web build's own
        // output under node for the same input.
        const sortie = spawnSync(process.execPath, [path.join(racine, 'web/cli.mjs'), site], { input: '5\n'.repeat(n) + '\u0004', encoding: 'latin1' }).stdout;
        const invite1 = sortie.indexOf('supprimer : ') + 'supprimer : '.length;
        const fin = sortie.lastIndexOf('supprimer : ') + 'supprimer : '.length;
        assert.equal(texte, sortie.slice(0, invite1) + '5\n'.repeat(n) + sortie.slice(invite1, fin));
        const blocs = await page.evaluate(() => [...document.querySelectorAll('#journal .bloc')].map((b) => b.textContent));
        // How many, depends on how many frames the answers took: one frame may bring them all.
        assert.ok(blocs.length >= 2, `${blocs.length} blocks for ${texte.length} bytes`);
        for (const bloc of blocs.slice(0, -1)) {
            // Closed at the first frame that takes it past 8 KiB, at its last line break.
            assert.ok(bloc.endsWith('\n') && bloc.length >= 8192, `a closed block of ${bloc.length} bytes`);
        }
        assert.equal(await page.locator('#sortie + #reponse').count(), 1, 'the field follows the log, outside it');
        const minuteries = await page.evaluate(() => window.minuteries);
        assert.ok(minuteries < n / 4, `${minuteries} timers for ${n} answers: the reads were not served in slices`);
        await page.fermer();
    });

    // Everything that the page shows of a run.
    const vues = (page) => page.evaluate(() => ({
        transcript: document.getElementById('journal').textContent,
        etat: document.getElementById('etat').textContent,
        dessin: document.getElementById('dessin').getAttribute('aria-label'),
        legende: document.getElementById('legende').textContent,
        pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas).join('|'),
        dessinPas: document.getElementById('dessin-pas').getAttribute('aria-label'),
    }));

    test('Ctrl-C in a flood of pasted lines stops the run: nothing typed before it is read after it', async () => {
        for (const maniere of ['Control+C', 'Interrompre']) {
            const page = await ouvrir();
            await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serveur.adresse });
            // Absent values, then two that the list holds: read after the interrupt, they would
            // change the drawing, its caption and the steps.
            await page.evaluate(() => navigator.clipboard.writeText(`${'5\n'.repeat(20_000)}7\n3\n`));
            await page.keyboard.press('Control+V');
            await attendre(() => transcript(page), (t) => (t.match(/n'existe/g) ?? []).length > 50);
            if (maniere === 'Control+C') {
                await page.keyboard.press('Control+C');
            } else {
                await page.getByRole('button', { name: 'Interrompre' }).click();
            }
            const arret = await attendre(() => vues(page), (v) => /interrompu/.test(v.etat) && v.transcript.endsWith('^C'));
            assert.match(arret.etat, /130/, maniere);
            assert.ok((arret.transcript.match(/n'existe/g) ?? []).length < 20_000, `${maniere}: the flood was over before the interrupt`);
            // What was queued has time to be read, were it read: sixty frames, each a turn of
            // the page's loop.
            await page.evaluate(apresImages(60));
            assert.deepEqual(await vues(page), arret, `${maniere}: a view moved after the interrupt`);
            await page.fermer();
        }
    });

    test('however Relancer is clicked, one run is left: one banner, one prompt, its status', async () => {
        const page = await ouvrir();
        const relancer = page.getByRole('button', { name: 'Relancer' });
        const cdp = await page.context().newCDPSession(page);
        await page.evaluate(COMPTER_LES_CREATIONS);
        const manieres = [
            ['2 clicks in one task', () => page.evaluate(() => { for (let i = 0; i < 2; i++) document.getElementById('relancer').click(); })],
            ['3 clicks in one task', () => page.evaluate(() => { for (let i = 0; i < 3; i++) document.getElementById('relancer').click(); })],
            ['50 clicks in one task', () => page.evaluate(() => { for (let i = 0; i < 50; i++) document.getElementById('relancer').click(); })],
            ['a double-click', () => relancer.dblclick()],
            ['10 clicks 5 ms apart, the CPU 6 times slower', async () => {
                await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
                await page.evaluate(() => new Promise((fini) => {
                    let n = 0;
                    const cliquer = () => {
                        document.getElementById('relancer').click();
                        n += 1;
                        if (n < 10) {
                            setTimeout(cliquer, 5);
                        } else {
                            fini();
                        }
                    };
                    cliquer();
                }));
            }],
        ];
        for (const [nom, cliquer] of manieres) {
            await cliquer();
            await attendre(() => lignes(page), (l) => invite(l));
            // An instance still starting would print its banner once made: every instance
            // asked for is made, then ten frames go by.
            await attendre(() => page.evaluate(() => window.__enCreation), (n) => n === 0);
            await page.evaluate(apresImages(10));
            const l = await lignes(page);
            assert.deepEqual(l, PREMIER_ECRAN, `${nom}: one banner and one prompt`);
            assert.equal(await attendre(() => etat(page), (t) => t === 'Le programme attend votre réponse.'), 'Le programme attend votre réponse.', nom);
            // The answer reaches the one run left, once.
            await page.locator('#reponse').focus();
            await repondre(page, '7');
            const texte = await attendreTexte(page, 'Suppression reussie de la valeur 7');
            await page.evaluate(apresImages(10));
            assert.equal((await transcript(page)).split('Suppression reussie').length, 2, `${nom}: one run answered`);
            assert.equal(texte.split('Vouz allez').length, 2, nom);
            assert.equal(await attendre(() => alternative(page), (t) => t.startsWith('tete pointe sur 3. 3 et 8')), 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null', nom);
        }
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await page.fermer();
    });

    test('the step view plays each removal, step by step, both ways, with its line of code', async () => {
        const page = await ouvrir({ viewport: { width: 1280, height: 1100 } });
        const vue = () => page.evaluate(() => ({
            pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas),
            courant: [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step'),
            // p's value, read from the block that its arrow ends on, or 'null'.
            p: (() => {
                const vers = document.querySelector('#dessin-pas [data-de="p"]')?.dataset.vers;
                return vers === undefined || vers === 'null' ? vers : document.querySelector(`#dessin-pas [data-bloc="${vers}"]`).dataset.val;
            })(),
            ligne: document.querySelector('#source .courante')?.textContent ?? null,
            texte: document.getElementById('pas-texte').textContent,
        }));
        for (const [valeur, attendus] of CAS_DES_PAS) {
            if (valeur === null) {
                await page.getByRole('button', { name: 'Relancer' }).click();
                await attendre(() => lignes(page), (l) => prompts(l) === 1 && invite(l));
                continue;
            }
            await repondre(page, valeur);
            const depart = await attendre(vue, (v) => v.pas.join() === attendus.join());
            assert.deepEqual(depart.pas, attendus, `the steps of ${valeur}`);
            // It starts on the state before the answer.
            assert.equal(depart.courant, -1);
            assert.equal(depart.p, undefined);
            assert.equal(depart.texte, '', 'after an answer, the step view says nothing on its own: the log speaks');
            for (let k = 0; k < attendus.length; k++) {
                await page.getByRole('button', { name: 'Pas suivant' }).click();
                const v = await attendre(vue, (x) => x.courant === k && x.ligne !== null);
                assert.equal(v.courant, k, `${valeur}, step ${k}`);
                assert.equal(v.p, pointeDe(attendus[k], valeur), `${valeur}: p at ${attendus[k]}`);
                assert.match(v.ligne, codeDe(attendus[k]), `${valeur}: the line of ${attendus[k]}`);
                assert.ok(v.texte.length > 0);
            }
            for (let k = attendus.length - 2; k >= -1; k--) {
                await page.getByRole('button', { name: 'Pas précédent' }).click();
                assert.equal((await attendre(vue, (x) => x.courant === k)).courant, k, `${valeur}, back to step ${k}`);
            }
            // The arrow keys, while the steps have the focus.
            await page.locator('#pas').focus();
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowRight');
            assert.equal((await attendre(vue, (x) => x.courant === 1)).courant, 1);
            await page.keyboard.press('ArrowLeft');
            assert.equal((await attendre(vue, (x) => x.courant === 0)).courant, 0);
            await page.locator('#reponse').focus();
            if (valeur === '7') {
                await page.locator('#vue-pas').screenshot({ path: path.join(captures, 'pas-7.png') });
            }
        }
        assert.match(await page.getByRole('region', { name: 'Pas à pas de la dernière réponse' }).textContent(), /Pas suivant/);
        await page.fermer();
    });

    // "Votre liste" as a learner uses it on a phone: taps, the soft keyboard's Enter, its
    // errors announced, nothing built from bad input, and its links.
    test('"Votre liste" by touch at 390 px: its fields named, bad input refused and announced, nothing built from it', async () => {
        const page = await ouvrir({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
        const region = page.getByRole('region', { name: 'Votre liste' });
        const valeurs = region.getByRole('textbox', { name: 'Valeurs de la liste' });
        const x = region.getByRole('textbox', { name: 'Valeur à retirer' });
        const alerte = region.getByRole('alert');
        const sortie = page.locator('#labo-sortie');
        const dessin = () => page.locator('#labo-dessin').getAttribute('aria-label');
        // Typed on the soft keyboard, sent by its Enter.
        await valeurs.tap();
        await page.keyboard.type('3, 9 5');
        await page.keyboard.press('Enter');
        const construite = await attendre(() => sortie.textContent(), (t) => t !== '');
        assert.equal(construite, "\nL'etat de la liste est :  3  9  5 ");
        const texte = await dessin();
        for (const [champ, entree, message] of [
            [valeurs, '9x', '9x n’est pas un entier.'],
            [valeurs, '', 'Tapez au moins une valeur.'],
            [valeurs, '--3', '--3 n’est pas un entier.'],
            [valeurs, '1e3', '1e3 n’est pas un entier.'],
            [valeurs, '2147483648', '2147483648 dépasse les entiers de 32 bits.'],
            [valeurs, '1 2 3 4 5 6 7 8 9 10 11 12 13', '12 valeurs au plus.'],
            [x, '5x', '5x n’est pas un entier.'],
            [x, '-2147483649', '-2147483649 dépasse les entiers de 32 bits.'],
        ]) {
            await champ.fill(entree);
            await champ.tap();
            await page.keyboard.press('Enter');
            assert.equal(await attendre(() => alerte.textContent(), (t) => t === message), message, JSON.stringify(entree));
            await page.locator('#labo-erreur').evaluate((e) => { e.textContent = ''; });
        }
        assert.equal(await sortie.textContent(), construite, 'nothing was built or removed');
        assert.equal(await dessin(), texte, 'the drawing did not change');
        // A paste of a million characters is answered with its first bad token, and the page
        // goes on answering.
        await valeurs.fill(`1 2 zz ${'3 '.repeat(500_000)}`);
        await region.getByRole('button', { name: 'Construire' }).tap();
        assert.equal(await attendre(() => alerte.textContent(), (t) => t !== ''), 'zz n’est pas un entier.');
        await x.fill('5');
        await region.getByRole('button', { name: 'Retirer' }).tap();
        await attendre(() => sortie.textContent(), (t) => t.includes("n'existe pas"));
        assert.equal(await page.locator('#labo-remarque').textContent(),
            'Cette liste n’est pas triée. La recherche s’arrête à la première valeur plus grande que celle cherchée. 5 est pourtant dans la liste, la recherche suppose la liste triée.');
        const { violations } = await new AxeBuilder({ page }).include('#labo').analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
        await page.fermer();
    });

    test('a link plays its case: a list and its removals, or answers in the dialogue; a bad one plays nothing', async () => {
        const page = await ouvrir();
        const sortie = page.locator('#labo-sortie');
        // Answers, handed to the dialogue as if typed ahead: the program's output is the one
        // for those answers, and the drawing and the steps follow the last.
        await page.goto(`${serveur.adresse}#reponses=7,3`);
        // The native program, given those answers and then the end of its input, shows the same
        // up to its closing text, which the page's run, still waiting, has not reached.
        const natif = spawnSync(programme, { input: '7\n3\n', encoding: 'latin1' }).stdout;
        const attendu = natif.slice(0, natif.indexOf('\n\nLa liste est vide'));
        const transcript = await attendre(() => page.locator('#sortie').textContent(), (t) => t.replace('7\n3\n', '') === attendu);
        assert.equal(transcript.replace('7\n3\n', ''), attendu, 'the output for the answers 7 and 3, and their echo');
        assert.equal(await attendre(() => alternative(page), (t) => t === 'tete pointe sur 8. Après 8, null'), 'tete pointe sur 8. Après 8, null');
        assert.equal(await page.locator('#pas li').first().getAttribute('data-pas'), 'visite 3', 'the steps of the last answer');
        // A bad fragment: its message, nothing played, the dialogue at its first prompt.
        for (const fragment of ['#liste=3,9x&retirer=5', '#retirer=5', '#liste=<b>3</b>']) {
            await page.goto('about:blank');
            await page.goto(`${serveur.adresse}${fragment}`);
            await attendre(() => lignes(page), invite);
            const message = await attendre(() => page.locator('#labo-erreur').textContent(), (t) => t !== '');
            assert.match(message, /lien/, fragment);
            assert.equal(await sortie.textContent(), '', `${fragment}: nothing built`);
            assert.equal(await page.locator('#labo b').count(), 0, `${fragment}: nothing inserted`);
            assert.deepEqual(await lignes(page), PREMIER_ECRAN, `${fragment}: no answer given`);
        }
        // The link of the case on screen: copied where the clipboard is allowed, shown selected
        // where it is refused.
        await page.goto('about:blank');
        await page.goto(`${serveur.adresse}#liste=3,9,5&retirer=5`);
        await attendre(() => sortie.textContent(), (t) => t.includes("n'existe pas"));
        await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
        await page.getByRole('button', { name: 'Copier le lien de ce cas' }).click();
        await attendre(() => page.locator('#labo-remarque').textContent(), (t) => /copié/.test(t));
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `${serveur.adresse}#liste=3,9,5&retirer=5`);
        await page.context().clearPermissions();
        await page.evaluate(() => {
            navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
        });
        await page.getByRole('button', { name: 'Copier le lien de ce cas' }).click();
        const montre = page.getByRole('textbox', { name: 'Le lien de ce cas' });
        await attendre(() => montre.isVisible(), (v) => v);
        assert.deepEqual(await montre.evaluate((e) => [e.value, e.selectionStart, e.selectionEnd, document.activeElement === e]),
            [`${serveur.adresse}#liste=3,9,5&retirer=5`, 0, `${serveur.adresse}#liste=3,9,5&retirer=5`.length, true]);
        await page.fermer();
    });

    test('makes no request outside the site and logs no error', () => {
        assert.deepEqual(horsDuSite, []);
        assert.deepEqual(erreurs, []);
    });
});
