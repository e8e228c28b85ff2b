// Runs a build of the program under node on a given input, all of it there from the start,
// through the site's own runner and platform layer: what the tests and the benchmark share.
//
//   const { sortie, statut, duree } = await executerSur(site, entree, { wasm, importations });
//
// wasm is the code to run (the site's .wasm, or the traced twin's), importations what it imports
// besides Emscripten's own; sortie is what it wrote on standard output, as Latin-1 text, and
// duree the time it took, in ms.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { executer } from '../site/programme.mjs';

export async function executerSur(site, entree, { wasm, importations } = {}) {
    const { default: creerModule } = await import(pathToFileURL(path.join(site, 'suppression.js')).href);
    let reste = Buffer.from(entree);
    const sortie = [];
    const debut = performance.now();
    const statut = await executer(creerModule, {
        code: wasm ?? fs.readFileSync(path.join(site, 'suppression.wasm')),
        importations,
        lire: (taille) => {
            const morceau = reste.subarray(0, taille);
            reste = reste.subarray(morceau.length);
            return new Uint8Array(morceau);
        },
        ecrire: (fd, octets) => fd === 1 && sortie.push(Buffer.from(octets)),
    });
    return { sortie: Buffer.concat(sortie).toString('latin1'), statut, duree: performance.now() - debut };
}
