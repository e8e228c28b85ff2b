// The page's console in headless Chromium, used as people use it: keys typed and compared
// with what the native program shows on a real terminal (tmux) for the same keys, Ctrl-D,
// Ctrl-C, the buttons, pastes, selections, a flood interrupted, and Relancer.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { Natif, apresLesTouches, attendre } from '../banc/natif.mjs';
import { COMPTER_LES_CREATIONS, apresImages } from '../banc/images.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';

decrirePage('the page in Chromium: its console', (p) => {
    const { ouvrir, repondre, serveur, lignes, transcript, etat, alternative, invite, prompts, attendreTexte, PREMIER_ECRAN, LISTE_378, programme, captures, pasDeTmux } = p;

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
        assert.equal(await alternative(page), 'tete pointe sur 3. 3 et 7 sont liés dans les deux sens. Après 7, null. À l’envers par precedent, 7, 3');
        // Relancer, even while the program runs.
        await page.getByRole('button', { name: 'Relancer' }).click();
        assert.deepEqual(await attendre(() => lignes(page), (x) => prompts(x) === 1 && invite(x)), PREMIER_ECRAN);
        await page.keyboard.type('3');
        await page.keyboard.press('Enter');
        assert.equal(await attendre(() => alternative(page), (t) => t.startsWith('tete pointe sur 7')), 'tete pointe sur 7. 7 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 7');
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
        assert.equal(await attendre(() => alternative(page), (t) => t.startsWith('tete pointe sur 8')), 'tete pointe sur 8. Après 8, null. À l’envers par precedent, 8');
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
            assert.equal(await attendre(() => alternative(page), (t) => t.startsWith('tete pointe sur 3. 3 et 8')), 'tete pointe sur 3. 3 et 8 sont liés dans les deux sens. Après 8, null. À l’envers par precedent, 8, 3', nom);
        }
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await page.fermer();
    });
});
