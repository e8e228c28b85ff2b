// The question that "Deviner avant de voir" asks before a step of a removal plays, from the
// step itself (pas.mjs), whose model the trace test proves against the program's memory:
//
//   const q = questionDuPas(pas, [0, 1, 2]);   // the blocks' ranks, in their places
//   q = { texte: 'Sur quel bloc p va-t-il ?',
//         choix: [{ cle: 'b0', texte: 'b0', dit: 'le bloc 0' }, ..., { cle: 'null', ... }],
//         juste: 'b1' }
//   verdict(q, 'b2') = { texte: 'Non, c’est b1.', dit: 'Non, c’est le bloc 1.' }
//
// Before p moves (p = *tete, p = p->suivant), the block that p goes to, or null; before a
// test (p->val == x, p->val > x), whether it is true; before a rewrite, which link changes
// and to which block, among the links that detacher could write; before free, the block that
// it gives back; nothing (null) before what only a mistake does. A choice is shown, and named,
// by its text; its `dit` is the same in words,
// with no symbol that a screen reader reads out, for the verdict that names it.
import { enMots } from './pas.mjs';
import { nomDuBloc } from './tas.mjs';

const bloc = (n) => (n === null
    ? { cle: 'null', texte: 'null', dit: 'null' }
    : { cle: nomDuBloc(n), texte: nomDuBloc(n), dit: `le bloc ${n}` });

// A link that becomes `vers`: 'tete', or 'N.champ'.
const lien = (de, vers) => {
    const cible = bloc(vers);
    if (de === 'tete') {
        return { cle: `tete ${cible.cle}`, texte: `tete devient ${cible.texte}`, dit: `tete devient ${cible.dit}` };
    }
    const [n, champ] = de.split('.');
    return {
        cle: `${de} ${cible.cle}`,
        texte: `${champ} de ${nomDuBloc(Number(n))} devient ${cible.texte}`,
        dit: `${champ} du bloc ${n} devient ${cible.dit}`,
    };
};

export function questionDuPas(pas, ordre) {
    const [genre, v, x, oui] = pas.forme.split(' ');
    // What only a mistake does (a block given back read or written, afficher's walk) is
    // shown, not asked.
    if (!['visite', 'fin-de-liste', 'egal', 'superieur', 'libere', 'lien', 'tete'].includes(genre)) {
        return null;
    }
    if (genre === 'visite' || genre === 'fin-de-liste') {
        return {
            texte: 'Sur quel bloc p va-t-il ?',
            choix: [...ordre.map(bloc), bloc(null)],
            juste: bloc(pas.etat.p).cle,
        };
    }
    if (genre === 'egal' || genre === 'superieur') {
        const test = `${v} ${genre === 'egal' ? '=' : '>'} ${x}`;
        return {
            texte: `Le test ${test} est-il vrai ?`,
            dit: `Le test ${enMots(test)} est-il vrai ?`,
            choix: [{ cle: 'vrai', texte: 'Vrai', dit: 'vrai', phrase: 'vrai' }, { cle: 'faux', texte: 'Faux', dit: 'faux', phrase: 'faux' }],
            juste: oui === 'oui' ? 'vrai' : 'faux',
        };
    }
    if (genre === 'libere') {
        return {
            texte: 'Quel bloc free rend-il ?',
            choix: ordre.map(bloc),
            juste: bloc(pas.rendu).cle,
        };
    }
    // A rewrite: the links of p's neighbours that detacher may write, tete, and p's own
    // suivant, which it leaves as it is, each to where it would go.
    const p = pas.etat.blocs.find((b) => b.bloc === pas.etat.p);
    const candidats = [
        p.suivant !== null && lien(`${p.suivant}.precedent`, p.precedent),
        p.precedent !== null && lien(`${p.precedent}.suivant`, p.suivant),
        p.precedent === null && lien('tete', p.suivant),
        lien(`${p.bloc}.suivant`, null),
    ].filter(Boolean);
    const cible = pas.reecrit === 'tete' ? pas.etat.tete : pas.etat.blocs.find((b) => b.bloc === Number(pas.reecrit.split('.')[0]))[pas.reecrit.split('.')[1]];
    return {
        texte: 'Quel lien change, et vers quel bloc ?',
        choix: candidats,
        juste: lien(pas.reecrit, cible).cle,
    };
}

// What the page says of an answer: "Juste.", or the right one, in words.
export function verdict(question, cle) {
    if (cle === question.juste) {
        return { texte: 'Juste.', dit: 'Juste.' };
    }
    const juste = question.choix.find((c) => c.cle === question.juste);
    return { texte: `Non, c’est ${juste.phrase ?? juste.texte}.`, dit: `Non, c’est ${juste.dit}.` };
}
