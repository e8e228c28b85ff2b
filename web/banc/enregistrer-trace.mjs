#!/usr/bin/env node
// Records what the tests that need nothing compiled read of the traced twin (build-web/trace):
// a dialogue's input, the program's output, and the twin's memory accesses in the functions
// that the trace reader reads (main, supprimerElement, detacher, afficher, and the allocator's
// malloc and free), with the names of their sites. The other accesses, most of them the
// printing's, are left out: the reader passes over them.
//
//   node web/banc/enregistrer-trace.mjs [build-web] > web/test/donnees/trace.json
import fs from 'node:fs';
import path from 'node:path';
import { executerSur } from './executer.mjs';
import { creerTrace } from './memoire.mjs';

const build = path.resolve(process.argv[2] ?? 'build-web');
const site = path.join(build, 'site');
const sites = JSON.parse(fs.readFileSync(path.join(build, 'trace/sites.json'), 'utf8'));
const jumeau = fs.readFileSync(path.join(build, 'trace/suppression.wasm'));
const lus = /^(main|dlmalloc|dlfree|free|(\(anonymous namespace\)::)?(supprimerElement|detacher|afficher)\()/;

// Each position of the list once, an absent value below the head, between two values and past
// the end, and the list emptied.
const entree = '5 1 9 7 3 8\n';
const t = creerTrace();
const { sortie } = await executerSur(site, entree, { wasm: jumeau, importations: t.importations });
const gardes = t.evenements.filter((e) => lus.test(sites[e.site] ?? ''));
const noms = Object.fromEntries([...new Set(gardes.map((e) => e.site))].sort((a, b) => a - b).map((s) => [s, sites[s]]));
process.stdout.write(`${JSON.stringify({
    entree,
    sortie,
    sites: noms,
    // genre, site, adresse, octets, valeur
    evenements: gardes.map((e) => [e.genre, e.site, e.adresse, e.octets, e.valeur]),
})}\n`);
