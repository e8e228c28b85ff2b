// A visit as people make one, in the three engines, on the site and in the page in one file
// from file://: a shared link's answers, each read at its own prompt; Votre liste used at once,
// many times in one task; the hidden log and announcer out of the way of a tap at 390 px; and,
// on the site, the whole visit once the network has gone after the load.
//
//   node --test web/test/moteurs-visite.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { CHAQUE_MOTEUR, MOTEURS, demarrer, sansMoteur } from '../banc/moteurs.mjs';
import { attendre, tapeesALInvite } from '../banc/natif.mjs';
import { servir } from '../banc/navigateur.mjs';
import { FAUTES } from '../site/pas.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(racine, process.env.SITE ?? 'build-web/site');
const fichier = path.resolve(racine, process.env.FICHIER ?? 'build-web/suppression.html');
const programme = path.resolve(racine, process.env.PROGRAMME ?? 'build/suppression');
const manque = [
    [fs.existsSync(path.join(site, 'index.html')), `no site built in ${site}`],
    [fs.existsSync(fichier), `no single page built at ${fichier}`],
    [fs.existsSync(programme), `no native program at ${programme}`],
].find(([present]) => !present)?.[1] ?? false;

const SORTIE = "document.getElementById('sortie').textContent";
const ETAT = "document.getElementById('etat').textContent";
const DU_LABO = `({
    champ: document.getElementById('labo-valeurs').value,
    sortie: document.getElementById('labo-sortie').textContent,
    erreur: document.getElementById('labo-erreur').textContent,
    dessin: document.getElementById('labo-dessin').getAttribute('aria-label'),
    pas: document.getElementById('pas-etat').textContent,
})`;
const natif = (reponses) => tapeesALInvite(spawnSync(programme, { input: reponses.map((r) => `${r}\n`).join(''), encoding: 'latin1' }).stdout, reponses);

// The instances of the module that the page makes from now on.
const COMPTER_LES_INSTANCES = `(() => {
    window.__instances = 0;
    const instancier = WebAssembly.instantiate;
    WebAssembly.instantiate = (...a) => {
        window.__instances += 1;
        return instancier.apply(WebAssembly, a);
    };
    return true;
})()`;

// The elements under the left 30 px of the view, from its top to its bottom, that belong to
// the hidden log or the hidden announcer.
const SOUS_LE_BORD = `(() => {
    const caches = [...document.querySelectorAll('.hors-vue')];
    const pris = [];
    for (let y = 1; y < innerHeight; y += 8) {
        for (let x = 0; x < 30; x += 3) {
            const e = document.elementFromPoint(x, y);
            if (e !== null && caches.some((c) => c.contains(e))) {
                pris.push(x + ',' + y);
            }
        }
    }
    const boites = caches.map((c) => c.getBoundingClientRect()).filter((b) => b.right > 0 && b.left < innerWidth && b.bottom > 0 && b.top < innerHeight);
    return { pris: pris.slice(0, 5), boites: boites.length };
})()`;

async function uneVisite(moteur, adresse, ou) {
    // At 390 px, as on a phone: nothing of the hidden texts under a tap at the left edge, with
    // a few answers in the log.
    const onglet = await moteur.ouvrir(`${adresse}#reponses=5,7,3,8`, { largeur: 390, hauteur: 844 });
    try {
        // A link's answers, each read at its own prompt, as typing them there shows them.
        const attendu = natif(['5', '7', '3', '8']);
        assert.equal(await attendre(() => onglet.evaluer(SORTIE), (t) => t === attendu), attendu, `${ou}: #reponses=5,7,3,8`);
        assert.deepEqual(await onglet.evaluer(SOUS_LE_BORD), { pris: [], boites: 0 }, `${ou}: the hidden texts at the left edge`);
        await onglet.aller(`${adresse}#reponses=7,3`);
        const deux = natif(['7', '3']);
        assert.equal(await attendre(() => onglet.evaluer(SORTIE), (t) => t === deux), deux, `${ou}: #reponses=7,3`);

        // A link's answers left when the program stops reading are not shown, and counted.
        await onglet.aller(`${adresse}#reponses=5,7,3,8,9,4`);
        const fin = await attendre(() => onglet.evaluer(ETAT), (t) => /terminé/.test(t));
        assert.match(fin, /code de sortie 0\. Une réponse du lien est restée sans lecture\./, `${ou}: the answers left`);
        const lue = await attendre(() => onglet.evaluer(SORTIE), (t) => t.endsWith('bye-bye9\n'));
        assert.ok(lue.endsWith('bye-bye9\n'), `${ou}: the last read, and nothing after it: ${JSON.stringify(lue.slice(-30))}`);

        // Votre liste, used for the first time by 100 clicks in one task: one instance, and the
        // field, the log and the drawing all show the last case clicked.
        await onglet.evaluer(COMPTER_LES_INSTANCES);
        await onglet.evaluer(`(() => {
            const cas = [...document.querySelectorAll('#labo [data-cas]')];
            for (let i = 0; i < 100; i++) {
                cas[i % cas.length].click();
            }
            return true;
        })()`);
        const vu = await attendre(() => onglet.evaluer(DU_LABO), (r) => r.sortie === "\nL'etat de la liste est :  8 " && r.dessin?.startsWith('tete pointe sur 8.'));
        assert.deepEqual([vu.champ, vu.sortie, vu.erreur], ['8', "\nL'etat de la liste est :  8 ", ''], `${ou}: the last of 100 clicks`);
        assert.match(vu.dessin, /^tete pointe sur 8\./, `${ou}: the drawing of the last case`);
        assert.equal(await onglet.evaluer('window.__instances'), 1, `${ou}: one instance for 100 uses`);
        // A build and a removal sent in one task: both happen, in that order.
        await onglet.evaluer(`(() => {
            document.getElementById('labo-valeurs').value = '3 7 8';
            document.getElementById('labo-x').value = '7';
            document.getElementById('labo-construire').requestSubmit();
            document.getElementById('labo-retirer').requestSubmit();
            return true;
        })()`);
        const deuxActes = await attendre(() => onglet.evaluer(DU_LABO), (r) => r.sortie.includes('Suppression reussie de la valeur 7'));
        assert.match(deuxActes.sortie, /^\nL'etat de la liste est : {2}3 {2}7 {2}8 \n?.*Suppression reussie de la valeur 7/s, `${ou}: a build, then its removal`);
        assert.equal(deuxActes.erreur, '', `${ou}: no error`);
        // A character that splits no number, named by its code; a direction mark that turns
        // nothing: the alert's words on screen read from left to right.
        for (const [texte, attendu] of [['3\uFEFF7', '\u20683 U+FEFF 7\u2069 n’est pas un entier.'], ['\u202E3 7', '\u2068U+202E 3\u2069 n’est pas un entier.']]) {
            await onglet.evaluer(`(() => {
                document.getElementById('labo-valeurs').value = ${JSON.stringify(texte)};
                document.getElementById('labo-erreur').textContent = '';
                document.getElementById('labo-construire').requestSubmit();
                return true;
            })()`);
            assert.equal(await attendre(() => onglet.evaluer("document.getElementById('labo-erreur').textContent"), (t) => t !== ''), attendu, `${ou}: ${JSON.stringify(texte)}`);
            const ordre = await onglet.evaluer(`(() => {
                const noeud = document.getElementById('labo-erreur').firstChild;
                const x = (mot) => {
                    const i = noeud.data.indexOf(mot);
                    const r = document.createRange();
                    r.setStart(noeud, i);
                    r.setEnd(noeud, i + mot.length);
                    return r.getBoundingClientRect().left;
                };
                return x('U+') < x('n’est') && x('n’est') < x('entier');
            })()`);
            assert.ok(ordre, `${ou}: ${JSON.stringify(texte)}, the alert reads from left to right`);
        }
        // Relancer leaves Votre liste's removal in the step view.
        await onglet.cliquer('#relancer');
        await attendre(() => onglet.evaluer(SORTIE), (t) => t.endsWith('supprimer : ') && t.split('Quel').length === 2);
        assert.equal((await onglet.evaluer(DU_LABO)).pas, 'La suppression de 7, en 8 pas.', `${ou}: the step view after Relancer`);
        assert.deepEqual(await onglet.erreurs(), [], `${ou}: errors`);
    } finally {
        await onglet.fermer();
    }
}

describe('a visit in three engines', { ...CHAQUE_MOTEUR, skip: manque }, () => {
    let serveur;
    before(async () => {
        serveur = await servir(site);
    });
    after(() => serveur?.fermer());

    for (const nom of MOTEURS) {
        test(nom, { skip: sansMoteur(nom) }, async () => {
            const moteur = await demarrer(nom);
            try {
                await uneVisite(moteur, serveur.adresse, `${nom}, the site`);
                await uneVisite(moteur, pathToFileURL(fichier).href, `${nom}, suppression.html`);
                await horsLigne(moteur, nom);
            } finally {
                await moteur.fermer();
            }
        });
    }
});

// The site, its server gone once the first prompt is on screen and the page has been idle:
// the dialogue, Relancer, the steps, Votre liste and a link opened in the same tab all work.
// The server is stopped, since WebKit's driver has no offline switch.
async function horsLigne(moteur, nom) {
    const local = await servir(site);
    const onglet = await moteur.ouvrir(local.adresse);
    try {
        await attendre(() => onglet.evaluer(SORTIE), (t) => t.endsWith('supprimer : '));
        // Everything that the page asks for once idle has come, whole: a request still on its
        // way when the server stops would fail, as it would for a learner whose network drops
        // at that moment, which is not the case tried here.
        const auRepos = JSON.stringify(['plus-tard.mjs', ...FAUTES.map((faute) => `${faute}.cpp`)]);
        await attendre(() => onglet.evaluer(`${auRepos}.filter((f) => !performance.getEntriesByType('resource').some((e) => e.name.endsWith('/' + f)))`),
            (manquent) => manquent.length === 0);
        await local.couper();
        await onglet.cliquer('#journal');
        await onglet.taper('7');
        await onglet.touche('Enter');
        await attendre(() => onglet.evaluer(SORTIE), (t) => t.includes('Suppression reussie de la valeur 7'));
        await onglet.cliquer('#pas-tout');
        await onglet.cliquer('#relancer');
        await onglet.cliquer('[data-cas="3 9 5"]');
        await attendre(() => onglet.evaluer(DU_LABO), (r) => r.sortie.includes('3  9  5'));
        await onglet.evaluer("(location.hash = '#liste=3,7,8&retirer=8', true)");
        const vu = await attendre(() => onglet.evaluer(DU_LABO), (r) => r.sortie.includes('Suppression reussie de la valeur 8'));
        assert.match(vu.sortie, /Suppression reussie de la valeur 8/, `${nom}: Votre liste offline`);
        assert.equal(vu.erreur, '', `${nom}: no error offline`);
        assert.match(await attendre(() => onglet.evaluer(ETAT), (t) => /attend votre réponse/.test(t)), /attend votre réponse/, `${nom}: Relancer offline`);
        assert.deepEqual(await onglet.erreurs(), [], `${nom}: errors offline`);
    } finally {
        await onglet.fermer();
    }
}
