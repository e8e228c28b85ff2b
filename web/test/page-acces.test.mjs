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
        for (const id of ['lu', 'annonce']) {
            const texte = await page.locator(`#${id}`).textContent();
            assert.equal((texte.match(/l'element 5 +n'existe pas/g) ?? []).length, 10, `each answer once in #${id}`);
        }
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

    // What a screen reader is told as it comes: each output once, without the line that the
    // keyboard's echo said, while the log that browse mode reads back keeps each answer after
    // its prompt; a paste, which no echo says, is said. In Votre liste, each action's output,
    // then what it newly remarks, with no name before it.
    test('each output is said once, without the typed answer, and Votre liste says each action and its new remark', async () => {
        const page = await ouvrir();
        const annonces = (id) => page.locator(`#${id} > div`).allTextContents();
        await page.locator('#journal').click();
        await repondre(page, '7');
        const dite = await attendre(() => annonces('annonce'), (a) => a.length === 2);
        assert.equal(dite[1], (await transcript(page)).slice((await transcript(page)).indexOf('7\n') + 2), 'the output of 7, without its echo');
        assert.ok((await page.locator('#lu').textContent()).includes('supprimer : 7\n'), 'the log keeps the answer after its prompt');
        await page.evaluate(() => {
            const donnees = new DataTransfer();
            donnees.setData('text/plain', '5\n');
            document.getElementById('reponse').dispatchEvent(new ClipboardEvent('paste', { clipboardData: donnees, bubbles: true, cancelable: true }));
        });
        assert.match((await attendre(() => annonces('annonce'), (a) => a.length === 3))[2], /^5\n \n {2}l'element 5/, 'a paste is said with its line');

        const region = page.getByRole('region', { name: 'Votre liste' });
        const dites = () => annonces('labo-annonce');
        const ORDRE = 'Cette liste n’est pas triée. La recherche s’arrête à la première valeur plus grande que celle cherchée.';
        await region.getByRole('button', { name: 'Non triée, 3 9 5' }).click();
        assert.deepEqual(await attendre(dites, (a) => a.length === 1), [`\nL'etat de la liste est :  3  9  5 \n${ORDRE}`]);
        await region.getByRole('textbox', { name: 'Valeur à retirer' }).fill('5');
        await region.getByRole('button', { name: 'Retirer' }).click();
        const retrait = (await attendre(dites, (a) => a.length === 2))[1];
        assert.ok(retrait.endsWith('\n5 est pourtant dans la liste, la recherche suppose la liste triée.') && !retrait.includes(ORDRE), JSON.stringify(retrait));
        assert.ok(retrait.startsWith(" \n  l'element 5"), 'the output first');
        await region.getByRole('button', { name: 'Retirer' }).click();
        assert.ok(!(await attendre(dites, (a) => a.length === 3))[2].includes('pourtant'), 'nothing new is remarked');
        // Another unsorted list says its own remark.
        await region.getByRole('button', { name: 'Non triée, 3 9 5' }).click();
        assert.ok((await attendre(dites, (a) => a.length === 4))[3].endsWith(ORDRE));
        assert.deepEqual(await page.locator('#labo-sortie, #labo-remarque').evaluateAll((l) => l.map((e) => [e.getAttribute('role'), e.getAttribute('aria-live')])),
            [['group', null], [null, null]], 'the log and the remark are no live regions');
        await page.fermer();
    });

    // The live region of the steps says a move made by a button, in words, once: not when the
    // list says it itself, by its keys or as it takes the focus from a button that stops
    // acting, and it keeps nothing from an older move for browse mode to find.
    test('each step is said once, in words, and the hidden announcer holds nothing stale', async () => {
        const page = await ouvrir({ viewport: { width: 1280, height: 1100 } });
        await repondre(page, '5');
        const annonce = () => page.locator('#pas-annonce').textContent();
        const suivant = page.getByRole('button', { name: 'Pas suivant' });
        const liste = page.getByRole('listbox');
        await suivant.click();
        assert.equal(await attendre(annonce, (t) => t !== ''), 'p part de tete, il est sur 3.');
        await suivant.click();
        assert.equal(await attendre(annonce, (t) => t.startsWith('3')), '3 différent de 5, on passe au suivant.');
        // The list's keys: the list says the step, the announcer holds nothing.
        await liste.focus();
        await page.keyboard.press('Home');
        await attendre(() => liste.getAttribute('aria-activedescendant'), (id) => id === 'pas-1');
        assert.equal(await annonce(), '', 'nothing stale after the list\'s keys');
        await suivant.click();
        await suivant.click();
        assert.equal(await attendre(annonce, (t) => t === 'p avance sur 7.', 5000), 'p avance sur 7.');
        // The last step by the button: the button stops acting and hands the focus to the list,
        // its option already the last one, which the list says; the announcer says nothing.
        await suivant.click();
        const dernier = () => page.evaluate(() => [document.activeElement.id, document.getElementById('pas').getAttribute('aria-activedescendant')]);
        assert.deepEqual(await attendre(dernier, (d) => d[0] === 'pas'), ['pas', 'pas-4'], 'the focus on the list, on the last step');
        assert.equal(await annonce(), '', 'the last step is said by the list alone');
        // The same at the end of Tout jouer.
        await page.getByRole('button', { name: 'Pas précédent' }).click();
        assert.equal(await attendre(annonce, (t) => t === 'p avance sur 7.', 5000), 'p avance sur 7.');
        await page.getByRole('button', { name: 'Tout jouer' }).click();
        assert.deepEqual(await attendre(dernier, (d) => d[0] === 'pas', 5000), ['pas', 'pas-4'], 'Tout jouer ends on the list, on the last step');
        assert.equal(await annonce(), '', 'the step that the list says as it takes the focus is not said again');
        await page.fermer();
    });

    // Each text and stroke of the main drawing, and of the step view's at each step of the
    // removal of 3, whose steps mark the link followed, the value compared, this step's link,
    // its ghost and the block given back; a stroke drawn faint is measured as it shows.
    test('the drawings and every mark keep their contrast in light, dark and forced colours', async () => {
        for (const [colorScheme, forcedColors] of [['light', 'none'], ['dark', 'none'], ['dark', 'active'], ['light', 'active']]) {
            const page = await ouvrir({ colorScheme, forcedColors });
            await repondre(page, '3'); // tete moves: highlighted text and links
            await attendre(() => page.locator('#legende').textContent(), (t) => /premier/.test(t));
            const mesurer = (selecteur) => page.evaluate((dessin) => {
                const fond = getComputedStyle(document.querySelector(dessin).closest('section')).backgroundColor;
                const val = getComputedStyle(document.querySelector(`${dessin} [data-bloc]:not([data-libere]) rect.val`)).fill;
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
                // A colour drawn at an opacity, over the background, as it shows.
                const vu = (couleur, opacite) => {
                    const [c, f] = [couleur, fond].map((x) => x.match(/[\d.]+/g).slice(0, 3).map(Number));
                    return `rgb(${c.map((v, i) => Math.round(opacite * v + (1 - opacite) * f[i])).join(', ')})`;
                };
                const textes = [...document.querySelectorAll(`${dessin} text`)].map((t) => ({
                    quoi: t.textContent,
                    couleur: getComputedStyle(t).fill,
                    derriere: surVal(t) ? val : fond,
                }));
                const traits = [...document.querySelectorAll(`${dessin} .lien, ${dessin} [data-bloc] rect, ${dessin} [data-pointeur] rect`)]
                    .map((l) => ({ quoi: l.getAttribute('class') ?? l.tagName, couleur: vu(getComputedStyle(l).stroke, Number(getComputedStyle(l).opacity)) }));
                return { fond, textes, traits };
            }, selecteur);
            const nom = `${colorScheme}, forced colours ${forcedColors}`;
            const verifier = (mesures, qui) => {
                for (const t of mesures.textes) {
                    assert.ok(contraste(t.couleur, t.derriere) >= 4.5, `${nom}, ${qui}: text ${t.quoi} has ${contraste(t.couleur, t.derriere).toFixed(2)}:1`);
                }
                for (const t of mesures.traits) {
                    assert.ok(contraste(t.couleur, mesures.fond) >= 3, `${nom}, ${qui}: ${t.quoi} has ${contraste(t.couleur, mesures.fond).toFixed(2)}:1`);
                }
            };
            verifier(await mesurer('#dessin'), 'the main drawing');
            const marques = new Set();
            for (let k = 1; k <= 5; k++) {
                await page.click('#pas-suivant');
                await attendre(() => page.locator('#pas [aria-current="step"]').count(), (n) => n === 1);
                await attendre(() => page.evaluate((i) => document.querySelector('#pas [aria-current="step"]')?.id === `pas-${i}`, k), (v) => v);
                await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
                const mesures = await mesurer('#dessin-pas');
                mesures.traits.forEach((t) => t.quoi.split(' ').forEach((c) => marques.add(c)));
                verifier(mesures, `step ${k}`);
            }
            assert.deepEqual(['suivi', 'compare', 'ce-pas', 'fantome', 'reecrit', 'p'].filter((m) => !marques.has(m)), [], `${nom}: every mark was measured`);
            await page.screenshot({ path: path.join(captures, `couleurs-${colorScheme}-${forcedColors}.png`), fullPage: true });
            await page.fermer();
        }
    });
});
