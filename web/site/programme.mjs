// Runs the program once, from the start, in a fresh instance of its module: the page and the
// command-line runner both go through here, and through the same platform layer.
//
//   const statut = await executer(creerModule, { lire, ecrire, estUnTerminal, code, importations });
//
// creerModule is the default export of suppression.js. lire(taille) and ecrire(fd, octets)
// are the standard streams, as plateforme.js describes them; estUnTerminal(fd), when given,
// says which of them are terminals (without it, all are, as in the page's console); code and
// importations are as for optionsDuModule below. The promise gives the exit status.
export function executer(creerModule, { lire, ecrire, estUnTerminal, code, importations }) {
    return new Promise((resoudre, rejeter) => {
        let fini = false;
        const finir = (statut) => {
            if (!fini) {
                fini = true;
                resoudre(statut);
            }
        };
        const echouer = (erreur) => {
            if (!fini) {
                fini = true;
                rejeter(erreur);
            }
        };
        const options = optionsDuModule({ lire, ecrire, code, importations, echec: echouer });
        // _Exit ends the program here, without returning from main.
        options.quit = (statut, raison) => {
            finir(statut);
            throw raison;
        };
        if (estUnTerminal !== undefined) {
            options.estUnTerminal = estUnTerminal;
        }
        creerModule(options)
            .then((module) => module.ccall('main', 'number', [], [], { async: true }))
            .then(finir, (erreur) => {
                if (erreur && erreur.name === 'ExitStatus') {
                    finir(erreur.status);
                } else {
                    echouer(erreur);
                }
            });
    });
}

// The options that make an instance of the module, for the program's runs and for the list
// entry's alike: its standard streams, as plateforme.js describes them; its code, when given,
// as bytes, as a compiled WebAssembly.Module, or as a promise of either (without it, the
// module fetches its .wasm from beside suppression.js); and what the code imports from "env"
// besides Emscripten's own (importations, the traced twin's). A compiled module is only
// instantiated: the page compiles its code once for all its instances. echec(erreur) hears a
// failure to get, compile or instantiate the code.
export function optionsDuModule({ lire, ecrire, code, importations, echec = () => {} }) {
    const options = { lireEntree: lire, ecrireSortie: ecrire };
    if (code !== undefined) {
        options.instantiateWasm = (imports, recevoir) => {
            if (importations !== undefined) {
                imports.env = { ...imports.env, ...importations };
            }
            Promise.resolve(code)
                .then((c) => (c instanceof WebAssembly.Module
                    ? WebAssembly.instantiate(c, imports).then((instance) => ({ instance, module: c }))
                    : WebAssembly.instantiate(c, imports)))
                .then(({ instance, module }) => recevoir(instance, module), echec);
            return {};
        };
    }
    return options;
}
