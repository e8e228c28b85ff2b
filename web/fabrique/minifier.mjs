#!/usr/bin/env node
// Writes the page's modules and its style sheet into the site minified, each module still one
// of its own with the same imports and exports, so that a slow school network loads less:
//
//   node web/fabrique/minifier.mjs SITE web/site/page.mjs web/site/style.css ...
//
// No source map is written: what the site ships is these files and nothing else. The same
// sources give the same bytes, whoever builds them.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

// The engines that know 'wasm-unsafe-eval', which the page needs to run the program, and no
// newer syntax than theirs. The page in one file is built for the same.
export const CIBLES = ['chrome97', 'firefox102', 'safari16'];

// Only when run, not when un-fichier.mjs imports CIBLES.
if (process.argv[1] !== undefined && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [site, ...modules] = process.argv.slice(2);
    if (site === undefined || modules.length === 0) {
        console.error('usage: node web/fabrique/minifier.mjs SITE MODULE.mjs|STYLE.css...');
        process.exit(2);
    }
    for (const module of modules) {
        const { code } = await esbuild.transform(fs.readFileSync(module, 'utf8'), {
            format: 'esm',
            target: CIBLES,
            minify: true,
            legalComments: 'none',
            charset: 'utf8',
            loader: module.endsWith('.css') ? 'css' : 'js',
        });
        const sortie = path.join(site, path.basename(module));
        fs.writeFileSync(sortie, code);
        fs.chmodSync(sortie, 0o644);
    }
}
