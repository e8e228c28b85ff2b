// The sources that the step view shows, as text: the list unit, src/list.cpp, and each
// classic mistake's (fautes/), read from beside the page, where the site ships them as they
// are, each once: a read that failed (the network, say) is tried again at the next call. The
// single page, suppression.html, puts in this module's place one that holds them.
//
//   lireSource()                       // src/list.cpp
//   lireSource('sans-precedent.cpp')   // fautes/sans-precedent.cpp

// The list unit's, which the page's start fetches, and beside which the others lie.
const LISTE = new URL('list.cpp', import.meta.url);
const lues = new Map();

export function lireSource(nom = 'list.cpp') {
    if (!lues.has(nom)) {
        lues.set(nom, fetch(new URL(nom, LISTE)).then((reponse) => {
            if (!reponse.ok) {
                throw new Error(`${nom}: ${reponse.status}`);
            }
            return reponse.text();
        }).catch((erreur) => {
            lues.delete(nom);
            throw erreur;
        }));
    }
    return lues.get(nom);
}
