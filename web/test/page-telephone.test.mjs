// The page on a phone, in headless Chromium: each way a soft keyboard, an input method or
// dictation puts text in the field, the lines and the drawing at 390 px and 390×470, and a
// learner who scrolls away from the field.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { attendre } from '../banc/natif.mjs';
import { apresImages } from '../banc/images.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';

decrirePage('the page in Chromium: on a phone', (p) => {
    const { ouvrir, repondre, serveur, navigateur, lignes, transcript, etat, invite, attendreTexte, captures } = p;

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
        assert.ok(avant > 500, `scrolled to ${avant}`);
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
});
