// "Deviner avant de voir" in headless Chromium, as learners use it: by the keyboard alone, and
// by touch at a phone's width; on an answer of the dialogue and on a removal of Votre liste.
// Before each step not yet played, the question and its choices, a right or a wrong answer,
// the verdict shown and said, then the step; nothing asked going back or over steps played;
// a jump that ends the guessing; the count at the end; and nothing in the step view moving
// from step to step.
//
//   node --test web/test/page-devinette.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { attendre } from '../banc/natif.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';
import { questionDuPas, verdict } from '../site/devinette.mjs';
import { rejouer } from '../site/pas.mjs';

// What the step view shows of the guess, and where its parts are.
const VUE = `(() => ({
    courant: [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step'),
    question: document.getElementById('pas-question').textContent,
    choix: [...document.querySelectorAll('#pas-choix button')].map((b) => b.textContent),
    verdict: document.getElementById('pas-verdict').textContent,
    annonce: document.getElementById('pas-annonce').textContent,
    focus: document.activeElement.dataset.choix ?? document.activeElement.id,
    // What the list says with its current step, after its name.
    // What Pas précédent and the current step say after their names: a guess's verdict.
    decrit: document.getElementById('pas-verdict-dit').textContent,
    decrits: [document.getElementById('pas-precedent'), document.querySelector('#pas [aria-current="step"]')].map((e) => e?.getAttribute('aria-describedby') ?? null),
    // What a screen reader says with the focus on the first choice.
    questionDite: (() => { const b = document.querySelector('#pas-choix button'); const d = b && document.getElementById(b.getAttribute('aria-describedby') ?? ''); return d?.textContent ?? null; })(),
    groupe: document.getElementById('pas-choix').getAttribute('aria-label'),
    places: ['pas-texte', 'pas-devinette', 'pas-ligne', 'dessin-pas', 'source'].map((id) => Math.round(document.getElementById(id).getBoundingClientRect().top - document.getElementById('vue-pas').getBoundingClientRect().top)),
}))()`;

decrirePage('the page in Chromium: guessing each step before it plays', (p) => {
    const { ouvrir, repondre } = p;

    // Plays the removal of `x` from `valeurs` with the mode on: at each step, the answer that
    // `choisir(question, k)` picks, by `repondreA(page, cle)`; checks the question, the
    // verdict said before the step, and the count at the end.
    async function deviner(page, valeurs, x, { avancer, repondreA, choisir }) {
        const { pas } = rejouer(valeurs, x);
        const ordre = valeurs.map((_, i) => i);
        let places = null;
        let justes = 0;
        for (const [k, etape] of pas.entries()) {
            await avancer(page);
            const q = questionDuPas(etape, ordre);
            const demande = await attendre(() => page.evaluate(VUE), (v) => v.question === q.texte && v.choix.length === q.choix.length);
            assert.deepEqual([demande.courant, demande.question, demande.choix, demande.groupe], [k - 1, q.texte, q.choix.map((c) => c.texte), 'Votre prévision'], `${etape.forme}: asked first`);
            assert.equal(demande.focus, q.choix[0].cle, `${etape.forme}: the first choice has the focus`);
            if (k > 0) {
                assert.equal(demande.decrit, '', `${etape.forme}: no verdict is left to say`);
            }
            // Said with the focus, as the first choice's description, in words; nothing else said.
            assert.deepEqual([demande.questionDite, demande.annonce], [q.dit ?? q.texte, ''], `${etape.forme}: the question is said`);
            const cle = choisir(q, k);
            justes += cle === q.juste ? 1 : 0;
            await repondreA(page, cle);
            const v = verdict(q, cle);
            const fin = k === pas.length - 1;
            const bilan = `Sur ${pas.length} pas demandés, ${justes} ${justes > 1 ? 'devinés' : 'deviné'} juste.`;
            const montre = fin ? `${v.texte} ${bilan}` : v.texte;
            // Said in words before the step by the live region; at the last step, where the
            // focus goes to Pas précédent, as its description, with the count.
            const [annonce, decrit] = fin ? ['', `${v.dit} ${etape.dit} ${bilan}`] : [`${v.dit} ${etape.dit}`, ''];
            const joue = await attendre(() => page.evaluate(VUE), (w) => w.courant === k && w.verdict === montre && w.annonce === annonce && w.decrit === decrit);
            assert.equal(joue.courant, k, `${etape.forme}: played once answered`);
            assert.equal(joue.verdict, montre, `${etape.forme}: the verdict`);
            assert.deepEqual([joue.annonce, joue.decrit, joue.decrits], [annonce, decrit, ['pas-verdict-dit', 'pas-verdict-dit']], `${etape.forme}: what is said`);
            assert.equal(joue.focus, fin ? 'pas-precedent' : 'pas-suivant', `${etape.forme}: the focus back`);
            places ??= joue.places;
            assert.deepEqual(joue.places, places, `${etape.forme}: the step view's parts moved`);
        }
        return justes;
    }

    test('by the keyboard: each kind of step asked, right and wrong, then nothing asked again, and a jump ends the guessing', async () => {
        const page = await ouvrir();
        await page.locator('#journal').click();
        await repondre(page, '7');
        await attendre(() => page.locator('#pas li').count(), (n) => n === 8);
        await page.locator('#pas-deviner').focus();
        await page.keyboard.press('Space');
        assert.equal(await page.locator('#pas-deviner').getAttribute('aria-pressed'), 'true');
        // Right at even steps, wrong at odd ones; the arrow keys reach the choice, Enter picks it.
        const justes = await deviner(page, [3, 7, 8], 7, {
            avancer: async (pg) => {
                await pg.locator('#pas-suivant').focus();
                await pg.keyboard.press('Enter');
            },
            choisir: (q, k) => (k % 2 === 0 ? q.juste : q.choix.find((c) => c.cle !== q.juste).cle),
            repondreA: async (pg, cle) => {
                const cles = await pg.locator('#pas-choix button').evaluateAll((b) => b.map((x) => x.dataset.choix));
                for (let i = 0; i < cles.indexOf(cle); i++) {
                    await pg.keyboard.press('ArrowRight');
                }
                assert.equal(await pg.evaluate(() => document.activeElement.dataset.choix), cle);
                await pg.keyboard.press('Enter');
            },
        });
        assert.equal(justes, 4);
        // Back and forth over steps played: nothing asked.
        await page.locator('#pas').focus();
        await page.keyboard.press('Home');
        await page.keyboard.press('ArrowDown');
        const revu = await attendre(() => page.evaluate(VUE), (v) => v.courant === 1);
        assert.deepEqual([revu.courant, revu.choix, revu.question], [1, [], ''], 'a step played is not asked again');

        // The next answer: two steps guessed, then End, which ends the guessing; the count says
        // how many steps were asked.
        await page.locator('#reponse').focus();
        await repondre(page, '3');
        await attendre(() => page.locator('#pas li').count(), (n) => n === 5);
        const avancer = async () => {
            await page.locator('#pas').focus();
            await page.keyboard.press('ArrowDown');
        };
        for (let k = 0; k < 2; k++) {
            await avancer();
            await attendre(() => page.locator('#pas-choix button').count(), (n) => n > 0);
            await page.keyboard.press('Enter');
            // The list says the step as it takes the focus back, its verdict as its
            // description, and the live region nothing.
            const v = await attendre(() => page.evaluate(VUE), (w) => w.courant === k && w.decrit === 'Juste.');
            assert.deepEqual([v.courant, v.decrit, v.annonce, v.focus], [k, 'Juste.', '', 'pas'], `step ${k + 1} guessed from the list`);
        }
        await page.keyboard.press('End');
        const fin = await attendre(() => page.evaluate(VUE), (v) => v.courant === 4);
        assert.deepEqual([fin.choix, fin.verdict], [[], 'Sur 2 pas demandés, 2 devinés juste.'], 'End ends the guessing');
        await page.fermer();
    });

    // axe-core on a question and on its verdict, in light and dark colours.
    test('axe-core finds no violation with a question and with a verdict shown', async () => {
        const axe = (await import('@axe-core/playwright')).default;
        for (const colorScheme of ['light', 'dark']) {
            const page = await ouvrir({ colorScheme });
            await page.locator('#journal').click();
            await repondre(page, '7');
            await attendre(() => page.locator('#pas li').count(), (n) => n === 8);
            await page.locator('#pas-deviner').click();
            await page.locator('#pas-suivant').click();
            await attendre(() => page.locator('#pas-choix button').count(), (n) => n > 0);
            const question = await new axe({ page }).analyze();
            await page.locator('#pas-choix button').first().click();
            await attendre(() => page.locator('#pas-verdict').textContent(), (t) => t !== '');
            const reponse = await new axe({ page }).analyze();
            for (const [quand, { violations }] of [['asked', question], ['answered', reponse]]) {
                assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], `${colorScheme}, ${quand}`);
            }
            await page.fermer();
        }
    });

    test('by touch at 390 px, on a removal of Votre liste, and the mode off asks nothing', async () => {
        const page = await ouvrir({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
        await page.goto(`${p.serveur.adresse}#liste=3,9,5&retirer=9`);
        await attendre(() => page.locator('#pas li').count(), (n) => n === rejouer([3, 9, 5], 9).pas.length);
        await page.locator('#pas-deviner').tap();
        const justes = await deviner(page, [3, 9, 5], 9, {
            avancer: (pg) => pg.locator('#pas-suivant').tap(),
            choisir: (q) => q.juste,
            repondreA: (pg, cle) => pg.locator(`#pas-choix button[data-choix="${cle}"]`).tap(),
        });
        assert.equal(justes, rejouer([3, 9, 5], 9).pas.length);
        // Off: a removal's steps play at once.
        await page.locator('#pas-deviner').tap();
        assert.equal(await page.locator('#pas-deviner').getAttribute('aria-pressed'), 'false');
        await page.goto(`${p.serveur.adresse}#liste=3,9,5&retirer=3`);
        await attendre(() => page.evaluate(() => document.getElementById('titre-pas').textContent), (t) => t.includes('retrait de 3'));
        await page.locator('#pas-suivant').tap();
        const v = await attendre(() => page.evaluate(VUE), (x) => x.courant === 0);
        assert.deepEqual([v.courant, v.choix], [0, []]);
        assert.equal(await page.locator('#pas-devinette').isHidden(), true);
        await page.fermer();
    });
});
