// The program's code, compiled once for every instance of the module that the page makes:
// each run, and Votre liste. The compilation starts as soon as this module runs, which the
// page's head runs on its own as soon as it has come, before the page's other modules, from
// the .wasm that the head has asked for already; once it is done,
// nothing more is fetched for the program, however many runs follow, online or not.
//
//   const module = await compiler();   // a WebAssembly.Module
//
// A compilation that failed (the network, say) is tried again at the next call. The single
// page, suppression.html, puts in this module's place one that compiles the bytes it holds.
let compilation = null;

export function compiler() {
    compilation ??= (async () => {
        const reponse = await fetch(new URL('suppression.wasm', import.meta.url));
        if (!reponse.ok) {
            throw new Error(`suppression.wasm: ${reponse.status}`);
        }
        // Compiled as it arrives where the host says what it is, as the module's own loader does.
        return (reponse.headers.get('Content-Type') ?? '').startsWith('application/wasm')
            ? WebAssembly.compileStreaming(reponse)
            : WebAssembly.compile(await reponse.arrayBuffer());
    })().catch((erreur) => {
        compilation = null;
        throw erreur;
    });
    return compilation;
}

// Started at once, so that the code is compiled while the page's other modules start.
compiler().catch(() => {});
