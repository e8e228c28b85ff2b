#!/usr/bin/env node
// Minifies the program's glue, suppression.js, in place, once Emscripten has written it: its
// local names shortened and its blanks taken out, as the page's own modules are. Nothing that
// it shares with the page or the platform layer changes: the names that they read are
// properties (Module["ready"], the options' lireEntree), which a minifier leaves as they are,
// and its export stays the module's default one. The same input gives the same bytes.
//
//   node web/fabrique/colle.mjs build-web/site/suppression.js
import { minifierLeFichier } from './minifier.mjs';

const [fichier] = process.argv.slice(2);
if (fichier === undefined) {
    console.error('usage: node web/fabrique/colle.mjs SUPPRESSION.JS');
    process.exit(2);
}
await minifierLeFichier(fichier, fichier);
