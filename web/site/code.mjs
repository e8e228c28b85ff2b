// The program's code, for the runner: none on the site, where the module fetches its .wasm
// from beside it. The single page, suppression.html, puts in this module's place one that
// holds the code itself.
export const code = undefined;
