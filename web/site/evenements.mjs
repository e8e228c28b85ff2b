// Reads what the program prints, as it comes, and tells what the dialogue did: the list that
// it showed, and the message of each removal. What the memory is after each of them is
// tas.mjs's to say. The program is not changed for it: this is its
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
