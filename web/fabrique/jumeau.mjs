#!/usr/bin/env node
// Makes the traced twin of the program's shipped .wasm, a test artefact that is never shipped:
// the same link, with binaryen's one post-link pass --instrument-memory, which calls the
// imports env.load_ptr, env.load_val_i32, env.store_ptr, env.store_val_i32 (and the i64, f32
// and f64 kinds) at every load and store, each with the number of its site. Beside it, the
// site map: the function that each site is in, named from the link's symbol map.
//
//   node web/fabrique/jumeau.mjs SITE/suppression.wasm SYMBOLS OUT_DIR
//     -> OUT_DIR/suppression.wasm, OUT_DIR/sites.json { "site": "function", ... }
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [wasm, symboles, sortie] = process.argv.slice(2).map((chemin) => path.resolve(chemin));
if (sortie === undefined) {
    console.error('usage: node web/fabrique/jumeau.mjs SUPPRESSION.wasm SYMBOLS OUT_DIR');
    process.exit(2);
}
fs.mkdirSync(sortie, { recursive: true });
const jumeau = path.join(sortie, 'suppression.wasm');
execFileSync('wasm-opt', [wasm, '--instrument-memory', '-o', jumeau], { stdio: 'inherit' });
const texte = execFileSync('wasm-dis', [jumeau], { encoding: 'utf8', maxBuffer: 64 << 20 });

// The link's names, one "index:name" a line, for the functions imported first, then defined.
const noms = fs.readFileSync(symboles, 'utf8').trim().split('\n').map((ligne, i) => {
    const [numero, ...nom] = ligne.split(':');
    if (Number(numero) !== i) {
        throw new Error(`${symboles}: line ${i + 1} is not function ${i}`);
    }
    return nom.join(':').replace(/\\([0-9a-f]{2})/g, (_, hexa) => String.fromCharCode(parseInt(hexa, 16)));
});

// The imports that the pass added, by their names in the disassembly.
const appels = new Set();
for (const [, nom] of texte.matchAll(/\(import "env" "(?:load|store)_ptr" \(func \$(\S+)/g)) {
    appels.add(nom);
}
if (appels.size !== 2) {
    throw new Error('the pass did not add env.load_ptr and env.store_ptr');
}

// Each defined function in turn, and the sites whose load_ptr or store_ptr it calls: the
// site's number is the call's first operand, on the line after it.
const lignes = texte.split('\n');
const definies = lignes.filter((l) => l.startsWith(' (func ')).length;
const importees = noms.length - definies;
const sites = {};
let fonction = -1;
for (let i = 0; i < lignes.length; i++) {
    if (lignes[i].startsWith(' (func ')) {
        fonction += 1;
        continue;
    }
    const appel = /\(call \$(\S+)$/.exec(lignes[i].trim());
    if (appel !== null && appels.has(appel[1])) {
        const site = /^\(i32\.const (\d+)\)$/.exec(lignes[i + 1].trim());
        if (site === null) {
            throw new Error(`no site number after line ${i + 1} of the disassembly`);
        }
        sites[site[1]] = noms[importees + fonction];
    }
}
fs.writeFileSync(path.join(sortie, 'sites.json'), `${JSON.stringify(sites, null, 0)}\n`);
