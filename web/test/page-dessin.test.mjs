// The page's drawings in headless Chromium: the main drawing after every answer, and the step
// view, step by step, both ways, with its line of code.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { attendre } from '../banc/natif.mjs';
import { CAS_DES_PAS, codeDe, pointeDe } from '../banc/cas-des-pas.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';

decrirePage('the page in Chromium: its drawings', (p) => {
    const { ouvrir, repondre, lignes, alternative, invite, prompts, LISTE_378, programme, captures } = p;

    // After each answer: the text alternative, what is highlighted (the links rewritten and
    // tete's arrow when it moved), the element that left, and the caption.
    const reponses = [
        { valeur: '5', liste: LISTE_378, liens: 0, tete: false, libere: null, legende: /^5 n’est pas dans la liste, elle ne change pas\. À l’envers par precedent : 8 7 3\.$/u },
        { valeur: '7', liste: 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 3', liens: 2, tete: false, libere: '7', legende: /^7 est retiré de la liste, son bloc b1 est rendu\. C’était un élément intérieur\. .* À l’envers par precedent : 8 3\.$/u },
        { valeur: '8', liste: 'tete pointe sur 3. Après 3, null. À l’envers par precedent, 3', liens: 1, tete: false, libere: '8', legende: /^8 est retiré de la liste, son bloc b2 est rendu\. C’était le dernier élément\. .* À l’envers par precedent : 3\.$/u },
        { valeur: '3', liste: 'tete vaut null, la liste est vide', liens: 0, tete: true, libere: '3', legende: /^3 est retiré de la liste, son bloc b0 est rendu\. C’était le seul élément, tete devient null\.$/ },
    ];
    const reecrits = (dessin) => dessin.locator('[data-reecrit]:not([data-de="tete"])').count();
    const teteReecrite = (dessin) => dessin.locator('[data-reecrit][data-de="tete"]').count();
    test('the drawing follows every answer and shows what each removal rewrote', async () => {
        for (const [largeur, hauteur, nom] of [[1280, 800, 'bureau'], [390, 844, 'telephone']]) {
            const page = await ouvrir({ viewport: { width: largeur, height: hauteur } });
            const dessin = page.locator('#dessin');
            assert.equal(await attendre(() => page.locator('#legende').textContent(), (t) => t !== ''), 'La liste que le programme vient de construire. À l’envers par precedent : 8 7 3.');
            for (const r of reponses) {
                await repondre(page, r.valeur);
                assert.equal(await attendre(() => alternative(page), (t) => t === r.liste), r.liste, nom);
                assert.match(await attendre(() => page.locator('#legende').textContent(), (t) => r.legende.test(t)), r.legende, `the caption after ${r.valeur}, ${nom}`);
                assert.equal(await dessin.locator('title').count(), 0, 'its name is given once');
                // The list read backwards has a line of its own, but in the phone's band, whose
                // caption keeps its three lines: there the text alternative says it.
                assert.equal(await page.locator('#legende .envers').isVisible(), nom === 'bureau' && r.valeur !== '3', `the backward reading shown, ${nom}`);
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
        assert.match(await attendre(() => page.locator('#legende').textContent(), (t) => /premier/.test(t)), /^3 est retiré de la liste, son bloc b0 est rendu\. C’était le premier élément/);
        assert.equal(await reecrits(page.locator('#dessin')), 1);
        assert.equal(await teteReecrite(page.locator('#dessin')), 1);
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

    // Without the source of the list (list.cpp refused), the code box says it cannot show it,
    // and the steps play all the same, with no error. A browser of its own, since the page's
    // failed request is logged, which the suite's check of each test would count.
    test('without its source, the step view says so and plays the steps', async () => {
        const { lancerNavigateur } = await import('../banc/navigateur.mjs');
        const navigateur = await lancerNavigateur();
        try {
            const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 1100 } });
            await contexte.route('**/list.cpp', (route) => route.abort());
            const page = await contexte.newPage();
            const fautes = [];
            page.on('pageerror', (e) => fautes.push(String(e)));
            await page.goto(p.serveur.adresse);
            await attendre(() => lignes(page), invite);
            await page.locator('#journal').click();
            await repondre(page, '7');
            const suivant = page.getByRole('button', { name: 'Pas suivant' });
            await attendre(() => suivant.isEnabled(), (oui) => oui);
            for (let k = 0; k < 8; k++) {
                await suivant.click();
            }
            assert.equal(await attendre(() => page.locator('#pas-texte').textContent(), (t) => t.startsWith('free')), 'free rend le bloc de 7, p pointe encore dessus.');
            assert.equal(await page.locator('#source').textContent(), 'Le code de la liste n’a pas pu être lu.');
            assert.deepEqual(fautes, []);
        } finally {
            await navigateur.close();
        }
    });
});
