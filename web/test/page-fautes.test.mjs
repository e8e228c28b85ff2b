// The classic mistakes in Votre liste, in headless Chromium, as learners use them: the choice of
// the code by the keyboard, each ready case by touch at a phone's width, and a link; what the
// compiled mistake printed in the log, the drawing's dangling links and lost blocks, the caption
// and its backward reading, the step that names an access out of the list's memory, the code
// box with the mistake's line marked, the guessing mode, which asks nothing of what only a
// mistake does, and axe-core in light and dark.
//
//   node --test web/test/page-fautes.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { CAS_DES_FAUTES, lienDuCasFautif, nomDuCas } from '../banc/cas-des-fautes.mjs';
import { attendre } from '../banc/natif.mjs';
import { decrirePage } from '../banc/page-chromium.mjs';
import { FAUTES, rejouerLeCode } from '../site/pas.mjs';
import { enBlocs, texteDEtat } from '../site/tas.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const laboNatif = path.resolve(racine, process.env.LABO_NATIF ?? 'build/tests/labo_natif');

// What the region and the step view show of a mistake's removal.
const REGION = `(() => ({
    titre: document.getElementById('titre-pas').textContent,
    resume: document.getElementById('pas-etat').textContent,
    pas: [...document.querySelectorAll('#pas li')].map((li) => li.dataset.pas),
    textes: [...document.querySelectorAll('#pas li')].map((li) => li.textContent),
    sortie: document.getElementById('labo-sortie').textContent,
    erreur: document.getElementById('labo-erreur').textContent,
    legende: document.getElementById('labo-legende').textContent,
    envers: document.querySelector('#labo-legende .envers')?.textContent ?? null,
    remarque: document.getElementById('labo-remarque').textContent,
    explication: document.getElementById('labo-explication').textContent,
    code: document.querySelector('input[name="labo-code"]:checked').value,
    pendants: [...document.querySelectorAll('#labo-dessin [data-pendant]')].map((e) => e.dataset.de),
    perdus: [...document.querySelectorAll('#labo-dessin [data-perdu]')].map((e) => Number(e.dataset.bloc)),
    alternative: document.getElementById('labo-dessin').getAttribute('aria-label'),
    marquees: [...document.querySelectorAll('#source .faute')].map((e) => e.textContent.trim()),
    source: document.getElementById('source').textContent,
    large: document.documentElement.scrollWidth > innerWidth,
}))()`;

// The steps of a case's last removal, as the page's replay makes them.
function derniersPas(cas) {
    let etat = enBlocs([3, 7, 8]);
    let rejeu;
    for (const x of cas.retirer) {
        rejeu = rejouerLeCode(etat, x, cas.faute);
        etat = { ...rejeu.etat, p: undefined };
    }
    return rejeu;
}

// Whether the page shows the case's last removal, its code box loaded.
const montre = (cas) => {
    const rejeu = derniersPas(cas);
    // The drawing follows at the next frame.
    const dessin = texteDEtat({ ...rejeu.etat, p: undefined }, { envers: true });
    return (w) => w.code === cas.faute && w.pas.join() === rejeu.pas.map((s) => s.forme).join() && w.marquees.length > 0 && w.alternative === dessin;
};

// Checks what the page shows after a case against the table and the replay.
function verifier(v, cas, qui) {
    const rejeu = derniersPas(cas);
    const x = cas.retirer.at(-1);
    assert.equal(v.erreur, '', `${qui}: no error`);
    assert.equal(v.titre, `Pas à pas, retrait de ${x} dans votre liste`, `${qui}: the step view`);
    assert.deepEqual(v.pas, rejeu.pas.map((p) => p.forme), `${qui}: the steps`);
    assert.deepEqual(v.pendants.sort(), [...cas.pendants].sort(), `${qui}: the dangling links`);
    assert.deepEqual(v.perdus, cas.perdus, `${qui}: the lost blocks`);
    assert.equal(v.envers, `${cas.envers}.`, `${qui}: the backward reading`);
    assert.ok(v.legende.startsWith(`${x} est retiré par le code ${cas.faute}.`), `${qui}: ${v.legende}`);
    assert.equal(v.code, cas.faute, `${qui}: the choice shows the mistake`);
    assert.ok(v.explication.length > 0, `${qui}: the mistake is explained beside its choice`);
    if (cas.acces !== null) {
        assert.ok(v.textes.some((t) => t.includes(cas.acces.mots)), `${qui}: a step names ${cas.acces.mots}`);
        assert.match(v.remarque, /n’est pas défini en C\+\+/, `${qui}: natively undefined`);
    }
    if (cas.perdus.length > 0) {
        assert.match(v.legende, /la mémoire fuit/, `${qui}: the caption says that memory leaks`);
    }
    // The code box shows the mistake's source, its line marked, and afficher after it.
    assert.ok(v.marquees.length > 0 && v.marquees.every((l) => l.includes('// faute :')), `${qui}: the marked lines ${v.marquees}`);
    assert.match(v.source, /void afficher\(element\* const\* tete\)/, `${qui}: afficher after the mistake`);
    // What the compiled mistake printed: the native bytes where C++ defines them.
    if (cas.defini) {
        const script = [`f ${FAUTES.indexOf(cas.faute) + 1}`, 'c 3 7 8', ...cas.retirer.map((r) => `r ${r}`), ''].join('\n');
        assert.equal(v.sortie, spawnSync(laboNatif, { input: script, encoding: 'latin1' }).stdout, `${qui}: the log's bytes`);
    } else {
        assert.ok(v.sortie.startsWith("\nL'etat de la liste est :  3  7  8 "), `${qui}: the log`);
    }
}

decrirePage('the page in Chromium: the classic mistakes', (p) => {
    const { ouvrir, serveur } = p;

    test('the code is chosen by the keyboard, and a mistake breaks the list that the learner types', async () => {
        const page = await ouvrir();
        const region = page.getByRole('region', { name: 'Votre liste' });
        // The choices are a group of radio buttons: Tab reaches the one checked, the arrows
        // choose another.
        const choix = region.getByRole('group', { name: 'Le code qui retire' });
        await choix.getByRole('radio', { name: 'Le programme' }).focus();
        await page.keyboard.press('ArrowDown');
        assert.equal(await choix.getByRole('radio', { checked: true }).getAttribute('value'), 'sans-precedent');
        assert.equal(await attendre(() => page.locator('#labo-explication').textContent(), (t) => t !== ''),
            'Le precedent du bloc suivant n’est pas réécrit. Lisez la liste à l’envers, elle mène au bloc rendu ; puis retirez ce suivant.');
        // Shift+Tab back over Retirer, its field and Construire to the list’s field.
        for (let k = 0; k < 4; k++) {
            await page.keyboard.press('Shift+Tab');
        }
        await region.getByRole('textbox', { name: 'Valeurs de la liste' }).evaluate((e) => {
            if (document.activeElement !== e) {
                throw new Error(`the focus is on ${document.activeElement.outerHTML.slice(0, 60)}`);
            }
        });
        await page.keyboard.type('3 7 8');
        await page.keyboard.press('Enter');
        await attendre(() => page.locator('#labo-sortie').textContent(), (t) => t !== '');
        for (const x of ['7', '8']) {
            await region.getByRole('textbox', { name: 'Valeur à retirer' }).fill(x);
            await region.getByRole('textbox', { name: 'Valeur à retirer' }).press('Enter');
            await attendre(() => page.locator('#titre-pas').textContent(), (t) => t === `Pas à pas, retrait de ${x} dans votre liste`);
        }
        const cas = CAS_DES_FAUTES.find((c) => c.faute === 'sans-precedent' && c.retirer.length === 2);
        const v = await attendre(() => page.evaluate(REGION), montre(cas));
        verifier(v, cas, 'typed');
        // The link of the case holds the mistake.
        await region.getByRole('button', { name: 'Copier le lien de ce cas' }).click();
        const lien = await attendre(() => page.locator('#labo-url').inputValue(), (t) => t !== '');
        assert.ok(lien.endsWith(lienDuCasFautif(cas)), lien);
        // The program's code again: the same list built anew, removed from soundly.
        await choix.getByRole('radio', { name: 'Le programme' }).check();
        await attendre(() => page.locator('#labo-explication').textContent(), (t) => t === '');
        await region.getByRole('textbox', { name: 'Valeur à retirer' }).fill('7');
        await region.getByRole('textbox', { name: 'Valeur à retirer' }).press('Enter');
        const sain = await attendre(() => page.evaluate(REGION), (w) => w.sortie.endsWith("\nL'etat de la liste est :  3  8 ") && w.envers === 'À l’envers par precedent : 8 3.' && w.pas.length === 8 && w.marquees.length === 0);
        assert.deepEqual([sain.pendants, sain.perdus, sain.marquees], [[], [], []], 'the program leaves nothing dangling, lost or marked');
        await page.fermer();
    });

    test('each ready case, tapped at 390 px, shows what its mistake breaks', async () => {
        const page = await ouvrir({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
        for (const cas of CAS_DES_FAUTES.filter((c) => c.faute !== 'sans-precedent' || c.retirer.length === 2)) {
            const qui = nomDuCas(cas);
            await page.locator(`#labo [data-faute="${cas.faute}"]`).tap();
            const v = await attendre(() => page.evaluate(REGION), montre(cas));
            verifier(v, cas, `${qui}, 390 px`);
            assert.equal(v.large, false, `${qui}: nothing wider than the phone`);
        }
        await page.fermer();
    });

    test('a link plays a mistake on a case; a mistake that the page does not know plays nothing', async () => {
        const page = await ouvrir();
        const cas = CAS_DES_FAUTES.find((c) => c.faute === 'sans-free');
        await page.goto(`${serveur.adresse}${lienDuCasFautif(cas)}`);
        verifier(await attendre(() => page.evaluate(REGION), montre(cas)), cas, 'by a link');
        // A write into a block given back that overwrites the allocator's own words: the next
        // free goes out of the module's memory, which stops; the page says so, shows the
        // replay, and removes nothing more from that list.
        await page.goto(`${serveur.adresse}#faute=sans-precedent&liste=-2,2,8&retirer=-2,2`);
        assert.equal(await attendre(() => page.locator('#labo-erreur').textContent(), (t) => t !== ''),
            'Le module s’est arrêté, son code a accédé hors de sa mémoire. Construisez la liste à nouveau.');
        const arrete = await attendre(() => page.evaluate(REGION), (w) => w.titre === 'Pas à pas, retrait de 2 dans votre liste' && w.pas.length > 0);
        assert.ok(arrete.textes.some((t) => t.includes('écriture dans un bloc rendu')), 'the step that wrote into the block given back');
        await page.locator('#labo-x').fill('8');
        await page.locator('#labo-x').press('Enter');
        assert.equal(await attendre(() => page.locator('#labo-erreur').textContent(), (t) => t.startsWith('Le module de cette')),
            'Le module de cette liste s’est arrêté. Construisez la liste à nouveau.');
        // A mistake's list that its removals have emptied: nothing more to remove, as for the
        // program's.
        await page.goto(`${serveur.adresse}#faute=sans-free&liste=8&retirer=8,8`);
        const vide = 'La liste est vide, rien à retirer.';
        assert.equal(await attendre(() => page.locator('#labo-erreur').textContent(), (t) => t === vide), vide);
        await page.goto(`${serveur.adresse}#faute=sans-rien&liste=3,7,8&retirer=7`);
        const inconnue = 'Dans le lien, faute, \u2068sans-rien\u2069 n’est pas une des fautes connues.';
        assert.equal(await attendre(() => page.locator('#labo-erreur').textContent(), (t) => t === inconnue), inconnue);
        await page.fermer();
    });

    test('guessing asks of the steps that the program makes too, and nothing of what only the mistake does', async () => {
        const page = await ouvrir();
        const cas = CAS_DES_FAUTES.find((c) => c.faute === 'sans-suivant');
        await page.goto(`${serveur.adresse}${lienDuCasFautif(cas)}`);
        const { pas } = derniersPas(cas);
        await attendre(() => page.evaluate(REGION), montre(cas));
        await page.locator('#pas-deviner').click();
        for (const [k, etape] of pas.entries()) {
            await page.locator('#pas-suivant').click();
            const demande = !/^(affiche|lecture-rendue|ecriture-rendue|ecriture-nulle) /.test(etape.forme);
            if (demande) {
                await attendre(() => page.locator('#pas-choix button').count(), (n) => n > 0);
                await page.locator('#pas-choix button').first().click();
            }
            const courant = await attendre(() => page.evaluate(() => [...document.querySelectorAll('#pas li')].findIndex((li) => li.getAttribute('aria-current') === 'step')), (i) => i === k);
            assert.equal(courant, k, `step ${k + 1}, ${etape.forme}: ${demande ? 'asked, then played' : 'played without a question'}`);
        }
        const demandes = pas.filter((e) => !/^(affiche|lecture-rendue) /.test(e.forme)).length;
        assert.match(await attendre(() => page.locator('#pas-verdict').textContent(), (t) => /Sur /.test(t)), new RegExp(`Sur ${demandes} pas`));
        await page.fermer();
    });

    test('axe-core finds no violation with a mistake shown, in light and dark', async () => {
        const axe = (await import('@axe-core/playwright')).default;
        for (const colorScheme of ['light', 'dark']) {
            const page = await ouvrir({ colorScheme });
            const cas = CAS_DES_FAUTES.find((c) => c.faute === 'free-avant');
            await page.goto(`${serveur.adresse}${lienDuCasFautif(cas)}`);
            await attendre(() => page.evaluate(REGION), montre(cas));
            const { violations } = await new axe({ page }).analyze();
            assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], colorScheme);
            await page.fermer();
        }
    });
});
