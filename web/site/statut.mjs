// The status line under the console: what the program is doing, in one sentence.
//
//   const statut = creerStatut(element, { garderEnVue });
//   statut.dire('Le programme attend votre réponse.');
//   statut.dire('Le programme travaille.', true);   // a passing state
//   statut.taire();      // a new run: what follows is shown, not announced
//   statut.annoncer();   // from the next change on, announced again
//
// The line changes only when what it says changes, so that a screen reader hears each state
// once; a passing state is shown only when no other comes within PASSAGER_MS, and is then not
// announced for nothing. A run's states up to its first wait for an answer are shown but not
// announced: the banner's prompt says as much, and a browser busy with the run's start may
// send them with the banner, before it. The line is live again from its next change on, set
// with that change. garderEnVue(changer) makes the change keeping the field in view where it
// was seen, since a status that grows (the end's) is under it.
const PASSAGER_MS = 500;

export function creerStatut(element, { garderEnVue = (changer) => changer() } = {}) {
    let dit = '';
    let enSuspens = null;
    let annonce = false;
    const dire = (texte, passager = false) => {
        clearTimeout(enSuspens);
        if (passager) {
            enSuspens = setTimeout(() => dire(texte), PASSAGER_MS);
            return;
        }
        if (texte !== dit) {
            dit = texte;
            garderEnVue(() => {
                element.setAttribute('aria-live', annonce ? 'polite' : 'off');
                element.textContent = texte;
            });
        }
    };
    return {
        dire,
        taire() {
            annonce = false;
        },
        annoncer() {
            annonce = true;
        },
    };
}
