// Runs the program once, from the start, in a fresh instance of its module: the page and the
// command-line runner both go through here, and through the same platform layer.
//
//   const statut = await executer(creerModule, { lire, ecrire, estUnTerminal, wasmBinary, importations });
//
// creerModule is the default export of suppression.js. lire(taille) and ecrire(fd, octets)
// are the standard streams, as plateforme.js describes them; estUnTerminal(fd), when given,
// says which of them are terminals (without it, all are, as in the page's console);
// wasmBinary, when given, is the
// module's code, for a runner that cannot fetch it. importations, when given with it, are
// functions that the code imports from "env" besides Emscripten's own (the traced twin's).
// The promise gives the exit status.
export function executer(creerModule, { lire, ecrire, estUnTerminal, wasmBinary, importations }) {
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
        const options = optionsDuModule({ lire, ecrire, wasmBinary, importations, echec: echouer });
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
// entry's alike: its standard streams, as plateforme.js describes them, its code where it is
// not fetched (wasmBinary), and what it imports from "env" besides Emscripten's own
// (importations, the traced twin's), which are then added to those, with the code compiled
// here. echec(erreur) hears a failure to compile it.
export function optionsDuModule({ lire, ecrire, wasmBinary, importations, echec = () => {} }) {
    const options = { lireEntree: lire, ecrireSortie: ecrire };
    if (wasmBinary !== undefined) {
        options.wasmBinary = wasmBinary;
    }
    if (importations !== undefined) {
        options.instantiateWasm = (imports, recevoir) => {
            imports.env = { ...imports.env, ...importations };
            WebAssembly.instantiate(wasmBinary, imports).then(({ instance, module }) => recevoir(instance, module), echec);
            return {};
        };
    }
    return options;
}
