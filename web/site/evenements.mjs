// Reads what the program prints, as it comes, and tells what the dialogue did: the list that
// it showed, and the message of each removal. The program is not changed for it: this is its
// output, read as a person reads it.
//
//   const lecteur = creerLecteur((evenement) => ...);
//   lecteur.recevoir(texte);   // any piece of the output, as it arrives
//
// The events, in the order of the output:
//   { type: 'liste', valeurs: [3, 7, 8] }   a display of the list
//   { type: 'reussie', valeur: 7 }           "Suppression reussie de la valeur 7"
//   { type: 'absente', valeur: 5 }           "l'element 5   n'existe pas dans la liste"
//   { type: 'fin' }                          the closing text
// A display is known to be whole once the line break after it has come (the next prompt or
// the closing text), so its event waits for that line break.

const motif = new RegExp(
    [
        "\\nL'etat de la liste est : ((?: *-?\\d+ )*)(?=\\n)",
        ' \\n Suppression reussie de la valeur (-?\\d+) \\n',
        " \\n  l'element (-?\\d+)   n'existe pas dans la liste \\n ",
        '\\n\\nLa liste est vide maintenant, bye-bye',
    ].join('|'),
    'g',
);

export function creerLecteur(signaler) {
    let texte = '';
    return {
        recevoir(morceau) {
            texte += morceau;
            motif.lastIndex = 0;
            let lu = 0;
            for (let trouve; (trouve = motif.exec(texte)) !== null; ) {
                if (trouve[1] !== undefined) {
                    const valeurs = trouve[1].trim() === '' ? [] : trouve[1].trim().split(/ +/);
                    signaler({ type: 'liste', valeurs: valeurs.map(Number) });
                } else if (trouve[2] !== undefined) {
                    signaler({ type: 'reussie', valeur: Number(trouve[2]) });
                } else if (trouve[3] !== undefined) {
                    signaler({ type: 'absente', valeur: Number(trouve[3]) });
                } else {
                    signaler({ type: 'fin' });
                }
                lu = motif.lastIndex;
            }
            // What is not yet a whole event is kept, and nothing more than a display's length.
            texte = texte.slice(Math.max(lu, texte.length - 4096));
        },
    };
}

// Which element a removal took, from the list before and after it: the first holding the
// value whose removal leaves the list after, and its position.
export function retrait(avant, apres, valeur) {
    for (let indice = 0; indice < avant.length; indice++) {
        const reste = avant.slice(0, indice).concat(avant.slice(indice + 1));
        if (avant[indice] === valeur && reste.join() === apres.join()) {
            const position =
                avant.length === 1
                    ? 'seul'
                    : indice === 0
                      ? 'premier'
                      : indice === avant.length - 1
                        ? 'dernier'
                        : 'interieur';
            return { indice, position };
        }
    }
    return undefined;
}

// The memory after an answer, as the main drawing shows it: the list shown, each block with
// its rank of allocation, the block that the answer released, and the pointers that it
// rewrote, as detacher rewrites them (the precedent of the next, then the suivant of the one
// before, or tete). `avant` is the same for the list before the answer, or null for the list
// that the program builds first, whose blocks are ranked in its order; `reponse` the message,
// { type: 'reussie' | 'absente', valeur }, or null.
export function memoireApres(avant, reponse, valeurs) {
    if (avant === null) {
        return { valeurs, numeros: valeurs.map((_, i) => i), libere: null, reecrits: [] };
    }
    const enleve = reponse?.type === 'reussie' ? retrait(avant.valeurs, valeurs, reponse.valeur) : undefined;
    if (enleve === undefined) {
        return { valeurs, numeros: avant.numeros, libere: null, reecrits: [] };
    }
    const { indice } = enleve;
    const n = avant.numeros;
    const reecrits = [];
    if (indice + 1 < n.length) {
        reecrits.push(`${n[indice + 1]}.precedent`);
    }
    reecrits.push(indice > 0 ? `${n[indice - 1]}.suivant` : 'tete');
    return {
        valeurs,
        numeros: n.filter((_, i) => i !== indice),
        libere: { bloc: n[indice], val: reponse.valeur },
        reecrits,
        position: enleve.position,
    };
}
