// The page under a real screen reader, as a blind learner uses it: Orca, in Firefox and in
// Chromium, its speech recorded by the listening harness (../shared/ecoute, or ECOUTE for its
// run-orca.sh), the keys pressed by it: the answers 7 5 3 9 8, an empty line and 1, then the
// step view by its buttons and its list, then the transcript read line by line; and, opened on
// a link's case of Votre liste, the steps of its removal to the last, then a build, a removal,
// an error and a ready case; and the same case's steps guessed before each plays. What Orca
// sent to speech, and what the synthesizer said of it, is checked against the program's own
// bytes, the list entry's, the steps' own sentences, and the guesses' questions and verdicts.
//
//   node --test web/test/lecteur.test.mjs
//
// Orca allows one instance per user: the runs go one after the other.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { questionDuPas, verdict } from '../site/devinette.mjs';
import { rejouer } from '../site/pas.mjs';

const racine = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const harnais = path.resolve(process.env.ECOUTE ?? path.join(racine, '../shared/ecoute/run-orca.sh'));
const programme = path.resolve(racine, process.env.PROGRAMME ?? 'build/suppression');
const laboNatif = path.resolve(racine, process.env.LABO_NATIF ?? 'build/tests/labo_natif');
const site = path.join(racine, 'build-web/site');

const REPONSES = ['7', '5', '3', '9', '8', '', '1'];
// The user acts this long after each key: enough for every answer's output to be said whole.
const PATIENCE = 7;

const manque = [
    [fs.existsSync(harnais), `no listening harness at ${harnais} (set ECOUTE)`],
    [fs.existsSync(path.join(site, 'index.html')), `no site built in ${site}`],
    [fs.existsSync(programme), `no native program at ${programme}`],
    [fs.existsSync(laboNatif), `no native build of the list entry at ${laboNatif}`],
].find(([present]) => !present)?.[1];

// What a key brought: summary.txt's blocks, each `--- what (at N s)` and its utterances, `sent
// + N ms  audible + N ms  heard|CUT|NEVER SAID  "'text'"`.
function lireResume(dossier) {
    const blocs = [];
    for (const ligne of fs.readFileSync(path.join(dossier, 'summary.txt'), 'utf8').split('\n')) {
        const tete = ligne.match(/^--- (.*?)  \(at [\d.]+ s\)$/);
        if (tete) {
            blocs.push({ quoi: tete[1], dits: [] });
            continue;
        }
        const dit = ligne.match(/^\s+sent \+\s*(-?\d+) ms\s+(?:audible \+\s*(-?\d+) ms\s+)?(heard|CUT|NEVER SAID|\(nothing\))\s+"'(.*)'"$/);
        if (dit && blocs.length > 0) {
            blocs.at(-1).dits.push({
                envoye: Number(dit[1]),
                audible: dit[2] === undefined ? null : Number(dit[2]),
                sort: dit[3],
                texte: dit[4].replace(/\\n/g, '\n').replace(/\\u([0-9a-f]{4})/g, (_, h) => String.fromCharCode(parseInt(h, 16)))
                    .replace(/\\'/g, "'").replace(/\\\\/g, '\\'),
            });
        }
    }
    return blocs;
}

// What the synthesizer got: its chunks, with their times and lengths.
function lireDits(dossier) {
    return fs.readFileSync(path.join(dossier, 'said.log'), 'utf8').split('\n')
        .map((l) => l.match(/^START (\S+) pid=\d+ lang=\S+ rate=\S+ dur=([\d.]+)s text=\[(.*)\]$/))
        .filter(Boolean)
        .map(([, heure, duree, texte]) => ({ heure, duree: Number(duree), texte }));
}

const normal = (texte) => texte.replace(/\s+/g, ' ').trim();

// The program's own output for the dialogue, cut at each read: what each answer brings to the
// log after its echo, which the keyboard's echo has said.
function sortiesAttendues() {
    const sortie = spawnSync(programme, { input: REPONSES.map((r) => `${r}\n`).join(''), encoding: 'latin1' }).stdout;
    const invite = 'Quel element vous voulez supprimer : ';
    const morceaux = sortie.split(invite);
    const debut = morceaux[0] + invite;
    // Five prompts: after each of the five answers, what follows up to the next prompt.
    const apres = REPONSES.slice(0, 5).map((r, i) => `${morceaux[i + 1]}${i + 2 < morceaux.length ? invite : ''}`);
    return { debut, apres, tout: sortie };
}

// The words that a screen reader says for punctuation, at its default level, in French.
const PONCTUATION = /(?<!\p{L})(deux points|point virgule|parenthèse|barre oblique|tiret|cadratin|guillemet|crochet|accolade|souligné|barre verticale|dièse)(?!\p{L})/u;

const ecouter = (moteur, reglages = { SCENARIO: 'all' }) => {
    const dossier = fs.mkdtempSync(path.join(os.tmpdir(), `ecoute-${moteur}-`));
    const fin = spawnSync('bash', [harnais, racine], {
        env: { ...process.env, ENGINE: moteur, FAST: String(PATIENCE), OUT: dossier, ...reglages },
        encoding: 'utf8',
        timeout: 15 * 60_000,
    });
    return { dossier, statut: fin.status, message: `${fin.stdout}${fin.stderr}`.trim() };
};

describe('the page under a screen reader', { skip: manque ?? false }, () => {
    const { debut, apres, tout } = manque ? {} : sortiesAttendues();
    const code = manque ? '' : fs.readFileSync(path.join(site, 'list.cpp'), 'utf8');
    // The steps of the pas scenario: the answer 7 on 3 7 8, as the list shows them, and in
    // words, as the live region says a move by a button.
    const { pas: etapes } = rejouer([3, 7, 8], 7, [0, 1, 2]);
    const pas = etapes.map((p) => p.texte);
    const dits = etapes.map((p) => p.dit);

    for (const moteur of ['firefox', 'chromium']) {
        test(moteur, async (t) => {
            const { dossier, statut, message } = ecouter(moteur);
            if (statut === 3 && !process.env.CI) {
                t.skip(`the harness cannot run here: ${message.split('\n').slice(0, 2).join(' ')}`);
                return;
            }
            assert.equal(statut, 0, `run-orca.sh ended with ${statut}: ${message}; records in ${dossier}`);
            const blocs = lireResume(dossier);
            const bloc = (quoi) => blocs.find((b) => b.quoi === quoi) ?? assert.fail(`no "${quoi}" in ${dossier}/summary.txt`);
            const ou = ` (${moteur}, records in ${dossier})`;

            // At load: the first output, once, said whole, and nothing of the state; its list line
            // soon after the page's load, taken as when Orca first speaks of the page's window.
            // Orca says the window, the landmark, the field and focus mode first, and Chromium's
            // load besides, and on a loaded machine it may also say that it leaves the page's
            // header: 15 s is the bound, and the test says what it measured.
            const charge = bloc('browser started').dits;
            const fenetre = charge.find((d) => /cadre\.?$/.test(d.texte)) ?? assert.fail(`no window title at load${ou}`);
            const premier = charge.filter((d) => normal(d.texte).includes(normal(debut)));
            assert.equal(premier.length, 1, `the first output is sent once at load${ou}`);
            const chunk = lireDits(dossier).find((c) => normal(c.texte).startsWith('Vouz allez'));
            assert.ok(chunk && premier[0].audible !== null, `the first output is said${ou}`);
            const mots = normal(chunk.texte).split(' ');
            const avantLaListe = mots.findIndex((m) => m === "L'etat");
            const liste = premier[0].audible + 1000 * chunk.duree * (avantLaListe / mots.length) - fenetre.envoye;
            t.diagnostic(`${moteur}: the list line is said ${(liste / 1000).toFixed(1)} s after the page's window`);
            // A run's first state is not announced: the banner's prompt says it.
            assert.ok(!charge.some((d) => /attend votre réponse/.test(d.texte)), `the state at load is said${ou}`);
            assert.ok(liste <= 15_000, `the first list line is said ${(liste / 1000).toFixed(1)} s after the page's window${ou}`);

            // Each answer: its new output, once, sent within 1 s of Enter, and said whole.
            for (const [i, reponse] of REPONSES.slice(0, 5).entries()) {
                const dits = bloc(`enter '${reponse}'`).dits;
                const siens = dits.filter((d) => normal(d.texte) === normal(apres[i]));
                assert.equal(siens.length, 1, `the output of ${reponse} is sent once: ${JSON.stringify(dits.map((d) => d.texte))}${ou}`);
                assert.ok(siens[0].envoye <= 1000, `the output of ${reponse} is sent ${siens[0].envoye} ms after Enter${ou}`);
                assert.equal(siens[0].sort, 'heard', `the output of ${reponse} is said to its end${ou}`);
            }
            // The last read says what ends it.
            assert.ok(bloc("enter '8'").dits.some((d) => d.texte.startsWith('La liste est vide ou la lecture est finie.') && d.texte.includes('Un nombre ou un mot puis Entrée')),
                `the last read's message, after 8${ou}`);
            // Until the run starts again: the banner once, and nothing of the old instructions.
            const dialogue = blocs.slice(0, blocs.findIndex((b) => b.quoi === 'enter (restart)'));
            const banniere = dialogue.flatMap((b) => b.dits).filter((d) => d.texte.includes('Vouz allez'));
            assert.equal(banniere.length, 1, `the banner is sent once in a run${ou}`);
            assert.ok(!dialogue.some((b) => b.dits.some((d) => d.texte.includes('Entrée envoie la ligne'))), `the field's old description is not said${ou}`);

            // The steps: by their buttons, then by the list's arrows, each said as it comes.
            // Firefox says an option's number before it.
            const phrase = (d) => d.texte.replace(/^\d+\. /, '');
            const ditApres = (quoi, attendue) => assert.ok(bloc(quoi).dits.some((d) => phrase(d) === attendue),
                `after "${quoi}": "${attendue}" in ${JSON.stringify(bloc(quoi).dits.map((d) => d.texte))}${ou}`);
            for (let k = 1; k <= 3; k++) {
                ditApres(`space (Pas suivant) ${k}`, dits[k - 1]);
            }
            ditApres('space (Pas precedent)', dits[1]);
            const fleches = blocs.filter((b) => b.quoi === 'Down (list of steps)' || b.quoi === 'Up (list of steps)');
            assert.deepEqual(fleches.map((b) => b.dits.map(phrase).find((p) => pas.includes(p))), [pas[2], pas[3], pas[2]],
                `the list's arrows move the steps, each said${ou}`);

            assert.deepEqual(ponctuationDite(dossier, `${tout}\n${code.split('\n').map((l, i) => `${i + 1} ${l}`).join('\n')}`), [],
                `punctuation said aloud${ou}`);
            fs.rmSync(dossier, { recursive: true, force: true });
        });

        // Votre liste and the last step: a link's case at load, its removal's steps by "Pas
        // suivant" to the last, then, in the region, a build, a removal, an error and a ready
        // case. Each action's output is said once, its new remark after it, never the log's
        // name; each step once per press, the last by the list that takes the focus.
        test(`${moteur}, Votre liste`, async (t) => {
            // The user acts 4 s after each key, as a learner who does not wait for the end.
            const { dossier, statut, message } = ecouter(moteur, {
                FAST: '4',
                SCENARIO: 'keys',
                FRAGMENT: '#liste=3,9,5&retirer=5',
                KEYS: [
                    'key Tab*4', 'wait',
                    'key space', 'wait', 'key space', 'wait', 'key space', 'wait', 'key space', 'wait',
                    // From the list of steps, past "Deviner avant de voir", to the list's values.
                    'key Tab*2', 'wait', 'key ctrl+a', 'answer 3 7 8',
                    'key Tab*2', 'wait', 'key ctrl+a', 'answer 7',
                    'key ctrl+a', 'answer 7x',
                    // Past Retirer, the choice of the code and the first ready case.
                    'key Tab*4', 'wait', 'key space', 'wait',
                ].join('; '),
            });
            if (statut === 3 && !process.env.CI) {
                t.skip(`the harness cannot run here: ${message.split('\n').slice(0, 2).join(' ')}`);
                return;
            }
            assert.equal(statut, 0, `run-orca.sh ended with ${statut}: ${message}; records in ${dossier}`);
            const ou = ` (${moteur}, Votre liste, records in ${dossier})`;
            const blocs = lireResume(dossier);
            const blocsDe = (quoi) => blocs.filter((b) => b.quoi === quoi);
            const tous = (liste) => liste.flatMap((b) => b.dits);
            const une = (dits, texte, quoi) => {
                const siens = dits.filter((d) => normal(d.texte.replace(/[\u2068\u2069]/g, '')) === normal(texte));
                assert.equal(siens.length, 1, `${quoi}: said once, in ${JSON.stringify(dits.map((d) => d.texte))}${ou}`);
            };
            assert.ok(!tous(blocs).some((d) => d.texte.includes('Ce que le code de la liste a affiché')), `the log's name is said${ou}`);

            // What the list entry prints, by the native build of it.
            const octets = (appels) => spawnSync(laboNatif, { input: `${appels.join('\n')}\n`, encoding: 'latin1' }).stdout;
            const [bati395, bati378] = [octets(['c 3 9 5']), octets(['c 3 7 8'])];
            const retire5 = octets(['c 3 9 5', 'r 5']).slice(bati395.length);
            const retire7 = octets(['c 3 7 8', 'r 7']).slice(bati378.length);
            const ORDRE = 'Cette liste n’est pas triée. La recherche s’arrête à la première valeur plus grande que celle cherchée.';
            const POURTANT = '5 est pourtant dans la liste, la recherche suppose la liste triée.';

            // At load, before the first key: the link's build, then its removal, each with its
            // new remark after it.
            const chargement = tous(blocs.slice(0, blocs.findIndex((b) => b.quoi === 'key Tab')));
            une(chargement, `${bati395}\n${ORDRE}`, "the link's build");
            une(chargement, `${retire5}\n${POURTANT}`, "the link's removal");

            // The steps of removing 5 from 3 9 5: each press says its step once, the last by
            // the list alone. Firefox says an option's number before it.
            const etapes = rejouer([3, 9, 5], 5, [0, 1, 2]).pas;
            const espaces = blocsDe('key space');
            for (const [k, etape] of etapes.entries()) {
                const dits = espaces[k].dits.map((d) => ({ ...d, texte: d.texte.replace(/^\d+\. /, '') }));
                const siens = dits.filter((d) => d.texte === etape.dit || d.texte === etape.texte);
                assert.equal(siens.length, 1, `step ${k + 1} said once, in ${JSON.stringify(dits.map((d) => d.texte))}${ou}`);
            }

            // The region's own actions.
            une(blocsDe("enter '3 7 8'")[0].dits, bati378, 'a build');
            une(blocsDe("enter '7'")[0].dits, retire7, 'a removal');
            assert.ok(blocsDe("enter '7x'")[0].dits.some((d) => d.texte.replace(/[\u2068\u2069]/g, '').includes('7x n’est pas un entier.')), `the error is said${ou}`);
            une(espaces.at(-1).dits, `${bati395}\n${ORDRE}`, 'a ready case');

            assert.deepEqual(ponctuationDite(dossier, `${bati395}\n${retire5}\n${bati378}\n${retire7}`), [], `punctuation said aloud${ou}`);
            fs.rmSync(dossier, { recursive: true, force: true });
        });

        // "Deviner avant de voir" by the keyboard alone: the mode turned on after the list of
        // steps, then back to Pas suivant; before each step its question, said, and the first
        // choice taken, right or wrong; then the verdict said, in words, and the step, or at
        // the last step the count.
        test(`${moteur}, Deviner avant de voir`, async (t) => {
            const etapes = rejouer([3, 9, 5], 5, [0, 1, 2]).pas;
            const { dossier, statut, message } = ecouter(moteur, {
                FAST: '4',
                SCENARIO: 'keys',
                FRAGMENT: '#liste=3,9,5&retirer=5',
                KEYS: ['key Tab*8', 'wait', 'key space', 'wait', 'key shift+Tab*4', 'wait',
                    ...etapes.flatMap(() => ['key space', 'wait', 'key space', 'wait'])].join('; '),
            });
            if (statut === 3 && !process.env.CI) {
                t.skip(`the harness cannot run here: ${message.split('\n').slice(0, 2).join(' ')}`);
                return;
            }
            assert.equal(statut, 0, `run-orca.sh ended with ${statut}: ${message}; records in ${dossier}`);
            const ou = ` (${moteur}, Deviner avant de voir, records in ${dossier})`;
            const espaces = lireResume(dossier).filter((b) => b.quoi === 'key space');
            const dit = (bloc) => bloc.dits.map((d) => normal(d.texte));
            assert.ok(dit(espaces[0]).some((d) => /^pressé/.test(d)), `the toggle's new state is said, in ${JSON.stringify(dit(espaces[0]))}${ou}`);
            let justes = 0;
            for (const [k, etape] of etapes.entries()) {
                const q = questionDuPas(etape, [0, 1, 2]);
                const [demande, reponse] = [dit(espaces[1 + 2 * k]), dit(espaces[2 + 2 * k])];
                assert.ok(demande.some((d) => d.includes(normal(q.dit ?? q.texte))), `step ${k + 1}: its question, in ${JSON.stringify(demande)}${ou}`);
                const cle = q.choix[0].cle;
                justes += cle === q.juste ? 1 : 0;
                const v = verdict(q, cle);
                const fin = k === etapes.length - 1;
                const attendu = normal(fin ? `${v.dit} ${etape.dit} Sur ${etapes.length} pas demandés, ${justes} devinés juste.` : `${v.dit} ${etape.dit}`);
                // At the last step, a description of the control that takes the focus: Orca in
                // Chromium sends a focused button's description twice.
                const fois = reponse.filter((d) => d.includes(attendu)).length;
                const permis = fin && moteur === 'chromium' ? [1, 2] : [1];
                assert.ok(permis.includes(fois), `step ${k + 1}: "${attendu}" said ${fois} times, in ${JSON.stringify(reponse)}${ou}`);
            }
            assert.deepEqual(ponctuationDite(dossier, ''), [], `punctuation said aloud${ou}`);
            fs.rmSync(dossier, { recursive: true, force: true });
        });
    }
});

// What the page said of its own with punctuation said aloud. Left out: the browser's window
// title, and the texts shown as they are (what the program printed, the code), which come
// after the name and the role of what holds them ("… région 1 …").
function ponctuationDite(dossier, tels) {
    const lettres = (texte) => normal(texte.replace(new RegExp(PONCTUATION.source, 'gu'), ' ').replace(/\bpoint\b/g, ' ')
        .replace(/[^\p{L}\p{N}]+/gu, ' ')).toLowerCase();
    const leurs = lettres(tels);
    return lireDits(dossier).map((c) => c.texte)
        .filter((texte) => PONCTUATION.test(texte) && !/(Mozilla Firefox|Chromium) cadre\.?$/.test(texte))
        .filter((texte) => !leurs.includes(lettres(texte.split(' région ').at(-1))));
}
