// What is said to screen readers of its own accord: a live region, hidden, that gets each
// message as an element of its own, so that each is said once, as new, and nothing near it
// again. A message is kept a while, long enough for a screen reader that is behind to fetch
// it, then let go, so that browse mode does not find old messages there.
//
//   const annonceur = creerAnnonceur(element);
//   annonceur.dire('Suppression reussie de la valeur 7 …');
//   annonceur.vider();
const GARDE_MS = 15_000;

export function creerAnnonceur(element, { gardeMs = GARDE_MS } = {}) {
    return {
        dire(texte) {
            if (texte.trim() === '') {
                return;
            }
            const message = document.createElement('div');
            message.textContent = texte;
            element.append(message);
            setTimeout(() => message.remove(), gardeMs);
        },
        vider() {
            element.replaceChildren();
        },
    };
}
