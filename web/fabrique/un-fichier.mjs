#!/usr/bin/env node
// Joins the built site into one page that holds everything, the program's code included, and
// opens by double-click, from file://, with no server and no network:
//
//   node web/fabrique/un-fichier.mjs build-web/site web/site build-web/suppression.html
//
// The page's modules, from their sources, and the program's, from the built site, are
// bundled by esbuild into one inline module, the
// .wasm embedded in it as bytes and compiled once for every run (code.mjs), the source that the step
// view shows as text (source.mjs), the list unit's and the mistakes', the style sheet and the icon inlined. The bytes are a
// string of one character per byte, the frequent bytes as printable ASCII (see litteral):
// gzipped, it weighs a little more than the .wasm itself, where base64 would weigh a third
// more. Its
// Content-Security-Policy allows only what it holds: the SHA-256 of its
// script and of its style, computed here, 'wasm-unsafe-eval' for the program's code, and
// data: images for the icon. The same sources give the same bytes, whoever builds them.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import * as esbuild from 'esbuild';
import { FAUTES } from '../site/pas.mjs';
import { MINIFIE } from './minifier.mjs';

const [site, sources, sortie] = process.argv.slice(2).map((chemin) => path.resolve(chemin));
// The sources that the step view shows, which the site ships beside the page: the list
// unit's and the classic mistakes'.
const SOURCES = ['list.cpp', ...FAUTES.map((nom) => `${nom}.cpp`)];
if (site === undefined || sources === undefined || sortie === undefined) {
    console.error('usage: node web/fabrique/un-fichier.mjs SITE SOURCES OUTPUT.html');
    process.exit(2);
}

// The .wasm as a JavaScript string literal of one character per byte, and the table that
// gives each character's byte back. The bytes are ranked by how often the .wasm holds them;
// the most frequent take the printable ASCII characters that need no escape in a string
// literal or a script (all but the quote, the backslash and "<", so that nothing can close the
// script), and the others the characters 256 places on from their rank (U+0100 and up), which
// need none either. The literal then costs, gzipped, little more than the .wasm does: ASCII is
// one byte of UTF-8, and most bytes are the frequent ones.
const SURS = [...Array(0x7f - 0x20).keys()].map((i) => 0x20 + i).filter((c) => c !== 0x22 && c !== 0x5c && c !== 0x3c);
function litteral(octets) {
    const frequence = new Array(256).fill(0);
    for (const b of octets) {
        frequence[b] += 1;
    }
    // Ties broken by the byte, so that the same .wasm gives the same page.
    const rangs = [...Array(256).keys()].sort((a, b) => frequence[b] - frequence[a] || a - b);
    const caractere = new Array(256);
    rangs.forEach((b, rang) => {
        caractere[b] = String.fromCharCode(rang < SURS.length ? SURS[rang] : 0x100 + rang);
    });
    // The table gives the byte of each rank, each as the character 256 places on from it.
    return {
        texte: `"${Array.from(octets, (b) => caractere[b]).join('')}"`,
        table: `"${rangs.map((b) => String.fromCharCode(0x100 + b)).join('')}"`,
    };
}
// What turns them back into the .wasm, in the page.
const DECODEUR = `(texte, table) => {
    const rang = new Uint8Array(512);
    let n = 0;
    for (let c = 32; c < 127; c++) {
        if (c !== 34 && c !== 92 && c !== 60) {
            rang[c] = n++;
        }
    }
    for (let i = n; i < 256; i++) {
        rang[256 + i] = i;
    }
    return Uint8Array.from(texte, (c) => table.charCodeAt(rang[c.charCodeAt(0)]) - 256);
}`;
// Where the literal and its table go, once esbuild has made the bundle, which would escape
// them otherwise.
const OCTETS = '__OCTETS_DU_PROGRAMME__';
const TABLE = '__TABLE_DU_PROGRAMME__';

const { outputFiles } = await esbuild.build({
    entryPoints: [path.join(sources, 'page.mjs')],
    bundle: true,
    format: 'esm',
    ...MINIFIE,
    write: false,
    loader: { '.cpp': 'text' },
    plugins: [
        {
            name: 'code',
            setup(constructeur) {
                // The program's own module, as the build wrote it into the site.
                constructeur.onResolve({ filter: /(^|\/)suppression\.js$/ }, () => ({ path: path.join(site, 'suppression.js') }));
                constructeur.onResolve({ filter: /(^|\/)code\.mjs$/ }, () => ({ path: 'code', namespace: 'code' }));
                constructeur.onLoad({ filter: /.*/, namespace: 'code' }, () => ({
                    contents: `let compilation = null; const octets = ${DECODEUR}; export const compiler = () => (compilation ??= WebAssembly.compile(octets(${OCTETS}, ${TABLE}))); compiler();`,
                    loader: 'js',
                }));
                // The step view's source, as text in the page instead of a file beside it.
                constructeur.onResolve({ filter: /(^|\/)source\.mjs$/ }, () => ({ path: 'source', namespace: 'source' }));
                constructeur.onLoad({ filter: /.*/, namespace: 'source' }, () => ({
                    contents: [
                        ...SOURCES.map((nom, i) => `import s${i} from './${nom}';`),
                        `const textes = { ${SOURCES.map((nom, i) => `'${nom}': s${i}`).join(', ')} };`,
                        "export const lireSource = (nom = 'list.cpp') => (Object.hasOwn(textes, nom) ? Promise.resolve(textes[nom]) : Promise.reject(new Error(nom)));",
                    ].join('\n'),
                    resolveDir: site,
                    loader: 'js',
                }));
            },
        },
    ],
});
// Nothing in a script may close its element early.
const paquet = outputFiles[0].text.replace(/<\/(script)/gi, '<\\/$1').trimEnd();
if (paquet.split(OCTETS).length !== 2 || paquet.split(TABLE).length !== 2) {
    throw new Error('the bundle does not hold the place of the program\'s code once');
}
const { texte, table } = litteral(fs.readFileSync(path.join(site, 'suppression.wasm')));
const script = paquet.replace(OCTETS, () => texte).replace(TABLE, () => table);
const style = fs.readFileSync(path.join(site, 'style.css'), 'utf8').trimEnd();
const icone = `data:image/svg+xml;base64,${fs.readFileSync(path.join(site, 'favicon.svg')).toString('base64')}`;
const empreinte = (texte) => `'sha256-${crypto.createHash('sha256').update(texte, 'utf8').digest('base64')}'`;

const politique = [
    "default-src 'none'",
    `script-src ${empreinte(script)} 'wasm-unsafe-eval'`,
    `style-src ${empreinte(style)}`,
    'img-src data:',
    "base-uri 'none'",
    "form-action 'none'",
].join('; ');

let page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const remplacer = (motif, par) => {
    if (!motif.test(page)) {
        throw new Error(`index.html: nothing matches ${motif}`);
    }
    page = page.replace(motif, () => par);
};
remplacer(/<!-- Only the site's own files\.[\s\S]*?-->\n<meta http-equiv="Content-Security-Policy"[^>]*>/,
    `<!-- The whole page in one file: nothing is loaded from anywhere, not even from beside it. -->\n<meta http-equiv="Content-Security-Policy" content="${politique}">`);
remplacer(/<link rel="icon"[^>]*>/, `<link rel="icon" href="${icone}" type="image/svg+xml">`);
remplacer(/<link rel="stylesheet" href="style\.css">/, `<style>${style}</style>`);
// The program's code is compiled by the one script, which holds it.
remplacer(/<!-- The program's code starts compiling[\s\S]*?-->\n<script type="module" async src="code\.mjs"><\/script>\n/, '');
remplacer(/<script type="module" src="page\.mjs"><\/script>/, `<script type="module">${script}</script>`);
// The site's files that the page asks for at once are all in the one script.
remplacer(/<!-- What page\.mjs imports[\s\S]*?-->\n(?:<link rel="(?:module)?preload"[^>]*>\n)+/, '');

fs.writeFileSync(sortie, page);
// It goes into releases: readable by all, whatever the umask of the build.
fs.chmodSync(sortie, 0o644);
