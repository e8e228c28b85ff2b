// What the page shows of each answer of the dialogue, from what the program prints: the
// memory after it, which the main drawing draws, the caption under that drawing, and the
// steps of the removal in the step view.
//
//   const lecteur = suivreLaSortie({ legende, montrer, vuePas, fermeture });
//   lecteur.recevoir(texte);   // the program's standard output, as it comes
//
// montrer(memoire, autour) hears the memory after each list shown, in short (tas.mjs's
// memoireApres), and the block to keep in view (autourDe);
// fermeture() hears the closing text.
import { creerLecteur } from './evenements.mjs';
import { ouSArrete } from './pas.mjs';
import { enversEnMots, etatApres, memoireApres, nomDuBloc } from './tas.mjs';

const POSITIONS = {
    seul: 'C’était le seul élément, tete devient null.',
    premier: 'C’était le premier élément. tete passe au suivant, dont precedent devient null.',
    dernier: 'C’était le dernier élément. Le suivant de l’élément d’avant devient null.',
    interieur: 'C’était un élément intérieur. Ses deux voisins sont reliés l’un à l’autre.',
};

// The caption of the memory after an answer: what became of the value, and for a removal the
// block given back, by name, and what the position of the element changed. `message` is the
// program's, or null for the list just built, which `construite` words.
export function legendeDe(memoire, message, construite = 'La liste que le programme vient de construire.') {
    if (memoire.libere !== null) {
        return `${message.valeur} est retiré de la liste, son bloc ${nomDuBloc(memoire.libere.bloc)} est rendu. ${POSITIONS[memoire.position] ?? ''}`;
    }
    if (message?.type === 'absente') {
        return `${message.valeur} n’est pas dans la liste, elle ne change pas.`;
    }
    return construite;
}

// Writes the caption of the memory after an answer into `element`: legendeDe's words, then
// the list read backwards (ecrireLegendeDEtat).
export function ecrireLegende(element, memoire, message, construite) {
    ecrireLegendeDEtat(element, legendeDe(memoire, message, construite), etatApres(memoire));
}

// Writes `texte` into the caption `element`, then, on a line of its own that the phone's band
// leaves out, the list of the memory `etat` read backwards along precedent, where tete
// designates a list to read.
export function ecrireLegendeDEtat(element, texte, etat) {
    if (etat.tete === null) {
        element.replaceChildren(texte);
        return;
    }
    const envers = document.createElement('span');
    envers.className = 'envers';
    envers.textContent = `${enversEnMots(etat)}.`;
    element.replaceChildren(texte, ' ', envers);
}

// The block that a drawing of the memory after an answer keeps in view, where it shows a
// window of the list: the one given back, or the one where the search stopped. `avant` is
// the list before the answer, { valeurs, numeros }, or null.
export function autourDe(avant, message, memoire) {
    if (memoire.libere !== null) {
        return memoire.libere.bloc;
    }
    return avant !== null && message?.type === 'absente' ? ouSArrete(avant.valeurs, avant.numeros, message.valeur) : null;
}

export function suivreLaSortie({ legende, montrer, vuePas, fermeture }) {
    let message = null;
    // The list last shown, with its blocks' ranks of allocation: the program builds 3, 7, 8 as
    // 0, 1, 2. null before the first.
    let avant = null;
    return creerLecteur((evenement) => {
        if (evenement.type === 'fin') {
            fermeture();
            return;
        }
        if (evenement.type !== 'liste') {
            message = evenement;
            return;
        }
        const { valeurs } = evenement;
        const apres = memoireApres(avant, message, valeurs);
        ecrireLegende(legende, apres, message);
        if (message !== null && avant !== null) {
            vuePas.retrait(avant, message, valeurs, 'dialogue');
        }
        montrer(apres, autourDe(avant, message, apres));
        avant = { valeurs, numeros: apres.numeros };
        message = null;
    });
}
