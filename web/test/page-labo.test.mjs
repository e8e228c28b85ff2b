// "Votre liste" in headless Chromium: by touch at 390 px, and the links that play a case.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { attendre, tapeesALInvite } from '../banc/natif.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';

// axe-core's driver, loaded when a test needs it.
const axe = () => import('@axe-core/playwright').then((m) => m.default);

decrirePage('the page in Chromium: Votre liste', (p) => {
    const { ouvrir, serveur, lignes, transcript, alternative, invite, PREMIER_ECRAN, programme } = p;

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
        // The drawing follows at the next frame.
        const texte = await attendre(dessin, (t) => t.startsWith('tete pointe sur 3.'));
        for (const [champ, entree, message] of [
            [valeurs, '9x', '\u20689x\u2069 n’est pas un entier.'],
            [valeurs, '', 'Tapez au moins une valeur.'],
            [valeurs, '--3', '\u2068--3\u2069 n’est pas un entier.'],
            [valeurs, '1e3', '\u20681e3\u2069 n’est pas un entier.'],
            [valeurs, '2147483648', '\u20682147483648\u2069 dépasse les entiers de 32 bits.'],
            [valeurs, '1 2 3 4 5 6 7 8 9 10 11 12 13', '12 valeurs au plus.'],
            [x, '5x', '\u20685x\u2069 n’est pas un entier.'],
            [x, '-2147483649', '\u2068-2147483649\u2069 dépasse les entiers de 32 bits.'],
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
        assert.equal(await attendre(() => alerte.textContent(), (t) => t !== ''), '\u2068zz\u2069 n’est pas un entier.');
        await x.fill('5');
        await region.getByRole('button', { name: 'Retirer' }).tap();
        await attendre(() => sortie.textContent(), (t) => t.includes("n'existe pas"));
        assert.equal(await page.locator('#labo-remarque').textContent(),
            'Cette liste n’est pas triée. La recherche s’arrête à la première valeur plus grande que celle cherchée. 5 est pourtant dans la liste, la recherche suppose la liste triée.');
        const { violations } = await new (await axe())({ page }).include('#labo').analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
        await page.fermer();
    });

    test('a link plays its case: a list and its removals, or answers in the dialogue; a bad one plays nothing', async () => {
        const page = await ouvrir();
        const sortie = page.locator('#labo-sortie');
        // Answers, each given to the dialogue at the read that asks for it: the transcript is
        // the one that typing each answer at its prompt gives, as the native program shows it
        // with each answer's echo after its prompt, up to the prompt that waits.
        await page.goto(`${serveur.adresse}#reponses=7,3`);
        const attendu = tapeesALInvite(spawnSync(programme, { input: '7\n3\n', encoding: 'latin1' }).stdout, ['7', '3']);
        const transcript = await attendre(() => page.locator('#sortie').textContent(), (t) => t === attendu);
        assert.equal(transcript, attendu, 'the output for the answers 7 and 3, each after its prompt');
        assert.equal(await attendre(() => alternative(page), (t) => t === 'tete pointe sur 8. Après 8, null. À l’envers par precedent, 8'), 'tete pointe sur 8. Après 8, null. À l’envers par precedent, 8');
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
        // Said beside the button: the remark stays.
        assert.equal(await attendre(() => page.locator('#labo-copie').textContent(), (t) => /copié/.test(t)), 'Le lien de ce cas est copié.');
        assert.match(await page.locator('#labo-remarque').textContent(), /5 est pourtant dans la liste/);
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
        // The link shown follows the case on screen: another list built, then a value removed.
        await page.getByRole('button', { name: 'Doublons, 3 7 7 8' }).click();
        assert.equal(await attendre(() => montre.inputValue(), (v) => v.endsWith('#liste=3,7,7,8')), `${serveur.adresse}#liste=3,7,7,8`);
        await page.getByRole('textbox', { name: 'Valeur à retirer' }).fill('7');
        await page.getByRole('button', { name: 'Retirer' }).click();
        assert.equal(await attendre(() => montre.inputValue(), (v) => v.endsWith('retirer=7')), `${serveur.adresse}#liste=3,7,7,8&retirer=7`);
        await page.fermer();
    });
});
