// The page for every reader, in headless Chromium: the field's name and the log for screen
// readers, axe-core, what a screen reader is sent, and the drawing's contrast in light, dark
// and forced colours.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { attendre } from '../banc/natif.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';

// axe-core's driver, loaded when a test needs it.
const axe = () => import('@axe-core/playwright').then((m) => m.default);

decrirePage('the page in Chromium: for every reader', (p) => {
    const { ouvrir, repondre, transcript, etat, contraste, captures } = p;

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
                const { violations } = await new (await axe())({ page }).analyze();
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
});
