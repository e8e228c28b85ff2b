#!/usr/bin/env node
// Joins the built site into one page that holds everything, the program's code included, and
// opens by double-click, from file://, with no server and no network:
//
//   node web/un-fichier.mjs build-web/site build-web/suppression.html
//
// The page's modules and the program's are bundled by esbuild into one inline module, the
// .wasm embedded in it as bytes and handed to the runner (code.mjs), the source that the step
// view shows as text (source.mjs), the style sheet and the icon inlined. Its Content-Security-Policy allows only what it holds: the SHA-256 of its
// script and of its style, computed here, 'wasm-unsafe-eval' for the program's code, and
// data: images for the icon. The same sources give the same bytes, whoever builds them.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import * as esbuild from 'esbuild';
import { CIBLES } from './minifier.mjs';

const [site, sortie] = process.argv.slice(2).map((chemin) => path.resolve(chemin));
if (site === undefined || sortie === undefined) {
    console.error('usage: node web/un-fichier.mjs SITE OUTPUT.html');
    process.exit(2);
}

const { outputFiles } = await esbuild.build({
    entryPoints: [path.join(site, 'page.mjs')],
    bundle: true,
    format: 'esm',
    target: CIBLES,
    minify: true,
    legalComments: 'none',
    charset: 'utf8',
    write: false,
    loader: { '.wasm': 'binary', '.cpp': 'text' },
    plugins: [
        {
            name: 'code',
            setup(constructeur) {
                constructeur.onResolve({ filter: /(^|\/)code\.mjs$/ }, () => ({ path: 'code', namespace: 'code' }));
                constructeur.onLoad({ filter: /.*/, namespace: 'code' }, () => ({
                    contents: "import octets from './suppression.wasm'; export const code = octets;",
                    resolveDir: site,
                    loader: 'js',
                }));
                // The step view's source, as text in the page instead of a file beside it.
                constructeur.onResolve({ filter: /(^|\/)source\.mjs$/ }, () => ({ path: 'source', namespace: 'source' }));
                constructeur.onLoad({ filter: /.*/, namespace: 'source' }, () => ({
                    contents: "import texte from './list.cpp'; export const lireSource = () => Promise.resolve(texte);",
                    resolveDir: site,
                    loader: 'js',
                }));
            },
        },
    ],
});
// Nothing in a script may close its element early.
const script = outputFiles[0].text.replace(/<\/(script)/gi, '<\\/$1').trimEnd();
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
remplacer(/<script type="module" src="page\.mjs"><\/script>/, `<script type="module">${script}</script>`);

fs.writeFileSync(sortie, page);
// It goes into releases: readable by all, whatever the umask of the build.
fs.chmodSync(sortie, 0o644);
