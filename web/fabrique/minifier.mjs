#!/usr/bin/env node
// Writes the page into the site, small and in few files, so that a slow school network loads
// less and waits for one round trip:
//
//   node web/fabrique/minifier.mjs SITE web/site
//
//  - the page's modules, bundled and minified: page.mjs, all that the page's start needs;
//    plus-tard.mjs, "Votre liste" and the guessing mode, which the page imports once idle or at
//    their first use; and chunk.mjs,
//    what both use. The program's own module, suppression.js, stays a file of its own, as
//    Emscripten writes it, and so does code.mjs, minified, which compiles it: the page's
//    head runs it alone, before the rest has come;
//  - the style sheet, minified;
//  - the page, index.html, unindented, its head asking at once for every module that page.mjs imports,
//    read off the bundle, where the source has the comment that says so, and holding its
//    icon, so that no browser asks for it again later in the visit, offline or not.
//
// No source map is written: what the site ships is these files and nothing else. The same
// sources give the same bytes, whoever builds them.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

// The engines that know 'wasm-unsafe-eval', which the page needs to run the program, and no
// newer syntax than theirs. The page in one file is built for the same.
const CIBLES = ['chrome97', 'firefox102', 'safari16'];
// How every file that the page ships is minified, bundled or not: for those engines, no
// comment kept, its characters as they are.
export const MINIFIE = { target: CIBLES, minify: true, legalComments: 'none', charset: 'utf8' };

const ecrire = (fichier, texte) => {
    fs.writeFileSync(`${fichier}.tmp`, texte);
    fs.chmodSync(`${fichier}.tmp`, 0o644);
    fs.renameSync(`${fichier}.tmp`, fichier);
};

// Writes the file `source` minified to `sortie`, which may be the same file: a module on its
// own (loader 'js', its imports left as they are) or the style sheet ('css').
export async function minifierLeFichier(source, sortie, loader = 'js') {
    const { code } = await esbuild.transform(fs.readFileSync(source, 'utf8'), {
        ...MINIFIE, loader, ...(loader === 'js' ? { format: 'esm' } : {}),
    });
    ecrire(sortie, code);
}

// Only when run, not when another tool imports it.
if (process.argv[1] !== undefined && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [site, sources] = process.argv.slice(2).map((chemin) => path.resolve(chemin));
    if (site === undefined || sources === undefined) {
        console.error('usage: node web/fabrique/minifier.mjs SITE SOURCES');
        process.exit(2);
    }
    const { metafile } = await esbuild.build({
        entryPoints: ['page.mjs', 'plus-tard.mjs'].map((nom) => path.join(sources, nom)),
        bundle: true,
        splitting: true,
        format: 'esm',
        ...MINIFIE,
        external: ['./suppression.js', './code.mjs'],
        outdir: site,
        entryNames: '[name]',
        chunkNames: '[name]',
        outExtension: { '.js': '.mjs' },
        metafile: true,
    });
    for (const sortie of Object.keys(metafile.outputs)) {
        fs.chmodSync(sortie, 0o644);
    }
    await minifierLeFichier(path.join(sources, 'style.css'), path.join(site, 'style.css'), 'css');
    await minifierLeFichier(path.join(sources, 'code.mjs'), path.join(site, 'code.mjs'));

    // The modules that page.mjs imports as it starts, as the bundle wrote them.
    const page = Object.entries(metafile.outputs).find(([, o]) => o.entryPoint?.endsWith('page.mjs'))[1];
    const importes = page.imports.filter((i) => i.kind === 'import-statement').map((i) => path.basename(i.path)).sort();
    const index = fs.readFileSync(path.join(sources, 'index.html'), 'utf8');
    const marque = '<!-- The modules that page.mjs imports, put here by the build. -->\n';
    if (!index.includes(marque)) {
        throw new Error(`index.html: no line ${JSON.stringify(marque)}`);
    }
    const icone = '<link rel="icon" href="favicon.svg" type="image/svg+xml">';
    if (!index.includes(icone)) {
        throw new Error(`index.html: no line ${JSON.stringify(icone)}`);
    }
    const donnees = `data:image/svg+xml;base64,${fs.readFileSync(path.join(sources, 'favicon.svg')).toString('base64')}`;
    // The indentation goes: the page has no element whose blanks show (no pre, its one
    // textarea empty), and a line break is a blank as the indentation after it was.
    ecrire(path.join(site, 'index.html'), index
        .replace(marque, importes.map((m) => `<link rel="modulepreload" href="${m}">\n`).join(''))
        .replace(icone, () => `<link rel="icon" href="${donnees}" type="image/svg+xml">`)
        .replace(/\n[ \t]+/g, '\n'));
}
