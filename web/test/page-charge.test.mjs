// The page under long dialogues, in headless Chromium: 10,000 pasted answers and Ctrl-C, and a
// long dialogue kept byte for byte in closed blocks.
//
//   node --test web/test/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { attendre } from '../banc/natif.mjs';
import { apresImages } from '../banc/images.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';

decrirePage('the page in Chromium: long dialogues', (p) => {
    const { ouvrir, serveur, transcript, etat, racine, site } = p;

    test('10,000 answers pasted with Ctrl+V leave the page responsive, and Ctrl-C stops them', async (t) => {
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
        // Watched in the page, at each frame: the transcript has grown in three frames while
        // the answers were still being handled. Then Ctrl-C, while they still are.
        const pendant = await page.waitForFunction(() => window.croissances >= 3 &&
            (document.getElementById('journal').textContent.match(/n'existe/g) ?? []).length, null, { polling: 'raf', timeout: 60_000 });
        const vues = await pendant.jsonValue();
        assert.ok(vues < 10_000, `the transcript grew in three frames only once all ${vues} answers were handled`);
        t.diagnostic(`${vues} answers shown when the transcript had grown in three frames`);
        await page.keyboard.press('Control+C');
        await attendre(() => etat(page), (t) => /interrompu/.test(t));
        // The transcript shows at its next frame what came before Ctrl-C, and "^C" last: from
        // then on, nothing more.
        const taille = (await attendre(() => transcript(page), (t) => t.endsWith('^C'))).length;
        await page.evaluate(apresImages(30));
        assert.equal((await transcript(page)).length, taille, 'nothing more is answered after Ctrl-C');
        assert.ok((await transcript(page)).endsWith('^C'));
        const reponses = ((await transcript(page)).match(/n'existe/g) ?? []).length;
        assert.ok(reponses < 10_000, `all ${reponses} answers were handled before Ctrl-C took effect`);
        t.diagnostic(`${reponses} answers handled before Ctrl-C took effect`);
        await page.fermer();
    });

    test('a long dialogue keeps every byte, its transcript in closed blocks of whole lines', async (t) => {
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
        // Two pastes of n lines, the second once the first is answered: the transcript then
        // holds more than a block's 8 KiB before the second comes, and a block is closed at the
        // end of its line, whatever the frames that the answers took.
        const n = 200;
        const coller = async (fois) => {
            await page.evaluate((texte) => navigator.clipboard.writeText(texte), '5\n'.repeat(n));
            await page.keyboard.press('Control+V');
            return attendre(() => transcript(page), (t) => t.split('Quel element').length === fois * n + 2 && t.endsWith('supprimer : '), 60_000);
        };
        await coller(1);
        const texte = await coller(2);
        // As on a terminal: the pasted lines shown where they were pasted, after the prompt,
        // then what the program printed for them, byte for byte the web build's own output
        // under node for the same input.
        const sortie = spawnSync(process.execPath, [path.join(racine, 'web/cli.mjs'), site], { input: '5\n'.repeat(2 * n) + '\u0004', encoding: 'latin1' }).stdout;
        const invites = [...sortie.matchAll(/supprimer : /g)].map((m) => m.index + m[0].length);
        assert.equal(texte, sortie.slice(0, invites[0]) + '5\n'.repeat(n) + sortie.slice(invites[0], invites[n]) +
            '5\n'.repeat(n) + sortie.slice(invites[n], invites[2 * n]));
        const blocs = await page.evaluate(() => [...document.querySelectorAll('#journal .bloc')].map((b) => b.textContent));
        assert.equal(blocs.join(''), texte, 'the blocks hold the transcript, in order');
        assert.ok(blocs.length >= 2, `${blocs.length} blocks for ${texte.length} bytes, the first ${blocs[0].length} bytes long`);
        for (const bloc of blocs.slice(0, -1)) {
            // Closed at the first frame that takes it past 8 KiB, at its last line break.
            assert.ok(bloc.endsWith('\n') && bloc.length >= 8192, `a closed block of ${bloc.length} bytes`);
        }
        t.diagnostic(`${blocs.length} blocks for ${texte.length} bytes`);
        assert.equal(await page.locator('#sortie + #reponse').count(), 1, 'the field follows the log, outside it');
        const minuteries = await page.evaluate(() => window.minuteries);
        assert.ok(minuteries < (2 * n) / 4, `${minuteries} timers for ${2 * n} answers: the reads were not served in slices`);
        await page.fermer();
    });
});
