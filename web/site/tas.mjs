// The list as the program holds it in memory: its blocks, each one element record with val,
// precedent and suivant, and the pointers tete and, during a removal, p. Both drawings are
// made from such a state, and from nothing else.
//
//   const etat = enBlocs([3, 7, 8]);      // blocks 0, 1, 2, linked both ways, tete on 0
//   etat = {
//     blocs: [{ bloc: 0, val: 3, precedent: null, suivant: 1, libere: false }, ...],
//     tete: 0,            // a block's number, or null
//     p: undefined,       // p's block, or null, during a removal; undefined outside one
//   }
//
// A block's number is its rank of allocation, which it keeps for as long as it lives: 0, 1, 2
// for the list 3, 7, 8 that the program builds. A pointer is a block's number or null.
//
// The memory after an answer, as the drawings take it, is given in short, from what the
// program printed (memoireApres):
//   { valeurs: [3, 8], numeros: [0, 2],   // the list shown, each block's rank
//     libere: { bloc: 1, val: 7 },        // the block that the answer released, or null
//     reecrits: ['2.precedent', '0.suivant'],  // the pointers that it rewrote
//     position: 'interieur',              // where the block was: seul, premier, dernier,
//                                         // interieur; absent when nothing was released
//     places: [0, 1, 2] }                 // the blocks in their places: the list before the
//                                         // answer, the one released kept where it was
// etatApres turns it into a state.
//
// Every block has a name of its own, `b` and its rank (nomDuBloc): b0, b1, b2. Where two blocks
// of a state hold the same value, a value alone does not say which is meant, and the state's
// words name blocks: "le bloc 1, qui tient 7".

// The memory before the program has shown a list: nothing in it.
export const memoireVide = () => ({ valeurs: [], numeros: [], libere: null, reecrits: [], places: [] });

export const nomDuBloc = (numero) => `b${numero}`;

// The well-formed list of `valeurs`, its blocks numbered `numeros` (their ranks of
// allocation, in the order of the list).
export function enBlocs(valeurs, numeros = valeurs.map((_, i) => i)) {
    const blocs = valeurs.map((val, i) => ({
        bloc: numeros[i],
        val,
        precedent: i === 0 ? null : numeros[i - 1],
        suivant: i === valeurs.length - 1 ? null : numeros[i + 1],
        libere: false,
    }));
    blocs.sort((a, b) => a.bloc - b.bloc);
    return { blocs, tete: valeurs.length === 0 ? null : numeros[0], p: undefined };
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

// The memory after an answer, in short (see above): the list shown, each block with its rank
// of allocation, the block that the answer released, and the pointers that it rewrote, as
// detacher rewrites them (the precedent of the next, then the suivant of the one
// before, or tete). `avant` is the same for the list before the answer, or null for the list
// that the program builds first, whose blocks are ranked in its order; `reponse` the message,
// { type: 'reussie' | 'absente', valeur }, or null.
export function memoireApres(avant, reponse, valeurs) {
    if (avant === null) {
        const numeros = valeurs.map((_, i) => i);
        return { valeurs, numeros, libere: null, reecrits: [], places: numeros };
    }
    const enleve = reponse?.type === 'reussie' ? retrait(avant.valeurs, valeurs, reponse.valeur) : undefined;
    if (enleve === undefined) {
        return { valeurs, numeros: avant.numeros, libere: null, reecrits: [], places: avant.numeros };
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
        places: n,
    };
}

// The state after an answer, from the memory in short that memoireApres gives: the list
// shown, its blocks' ranks, and the block released, whose own fields are no longer read.
export function etatApres({ valeurs, numeros, libere }) {
    const etat = enBlocs(valeurs, numeros);
    if (libere !== null) {
        etat.blocs.push({ ...libere, precedent: null, suivant: null, libere: true });
        etat.blocs.sort((a, b) => a.bloc - b.bloc);
    }
    return etat;
}

// A copy that a step can change without touching the state before it.
export function copier(etat) {
    return { ...etat, blocs: etat.blocs.map((b) => ({ ...b })) };
}

export const blocDe = (etat, numero) => etat.blocs.find((b) => b.bloc === numero);

// The blocks that the list reaches from tete along suivant, in order. A block given back ends
// it: its suivant is no longer the list's to follow.
export function parcours(etat) {
    const vus = [];
    for (let n = etat.tete; n !== null && n !== undefined && !vus.includes(n); n = blocDe(etat, n)?.suivant) {
        vus.push(n);
        if (blocDe(etat, n)?.libere) {
            break;
        }
    }
    return vus;
}

// The list read backwards, as a walk along precedent would read it: from the last block that
// the list reaches forwards (parcours) and that is not given back, each block's precedent in
// turn, until null. The walk
// stops before a block given back, whose fields are the allocator's again, and names it
// (`rendu`), and at a block that it has read already (`boucle`). An empty list reads as none.
//   lectureALEnvers(enBlocs([3, 7, 8]))   // { blocs: [2, 1, 0], rendu: null, boucle: null }
export function lectureALEnvers(etat) {
    const blocs = [];
    let rendu = null;
    let boucle = null;
    const vivants = parcours(etat).filter((n) => !blocDe(etat, n).libere);
    for (let n = vivants.at(-1) ?? null; n !== null && n !== undefined; n = blocDe(etat, n).precedent) {
        if (blocs.includes(n)) {
            boucle = n;
            break;
        }
        if (blocDe(etat, n).libere) {
            rendu = n;
            break;
        }
        blocs.push(n);
    }
    return { blocs, rendu, boucle };
}

// The backward reading worded, shown (`dit` false) or said: the values in the order read, then
// where the walk stopped short of null. Shown, it is values alone, short enough for a line of
// its own; said, it names blocks where values repeat, as the state's other words do.
//   enversEnMots(enBlocs([3, 7, 8]))   // 'À l’envers par precedent : 8 7 3'
export function enversEnMots(etat, dit = false) {
    const { blocs, rendu, boucle } = lectureALEnvers(etat);
    const doublons = dit && aDesDoublons(etat);
    const nom = (n) => {
        const { val } = blocDe(etat, n);
        return doublons ? `le bloc ${n}, qui tient ${val}` : String(val);
    };
    const rien = etat.tete === null ? 'rien, la liste est vide' : `rien, tete pointe sur le bloc rendu ${dit ? etat.tete : nomDuBloc(etat.tete)}`;
    const lus = blocs.length === 0 ? rien : blocs.map(nom).join(dit ? ', ' : ' ');
    const fin = rendu !== null
        ? `, puis le bloc rendu ${dit ? rendu : nomDuBloc(rendu)}`
        : boucle !== null
          ? `, puis de nouveau ${nom(boucle)}`
          : '';
    return `À l’envers par precedent${dit ? ',' : ' :'} ${lus}${fin}`;
}

// The blocks that the program can still reach: from tete and p, along the suivant and
// precedent of every block reached that is not given back. A block still allocated that is
// not among them is lost: nothing designates it, and its memory leaks.
export function atteignables(etat) {
    const vus = new Set();
    const aVoir = [etat.tete, etat.p].filter((n) => n !== null && n !== undefined);
    while (aVoir.length > 0) {
        const n = aVoir.pop();
        const b = blocDe(etat, n);
        if (vus.has(n) || b === undefined) {
            continue;
        }
        vus.add(n);
        if (!b.libere) {
            aVoir.push(...[b.suivant, b.precedent].filter((m) => m !== null));
        }
    }
    return vus;
}

// Every pointer that the state holds, as the drawings draw them: { de, vers }, de being
// 'tete', 'p', 'N.precedent' or 'N.suivant', vers a block's number or null. A released block
// is no longer the program's to read: its fields are left out.
export function pointeurs(etat) {
    const liste = [{ de: 'tete', vers: etat.tete }];
    if (etat.p !== undefined) {
        liste.push({ de: 'p', vers: etat.p });
    }
    for (const b of etat.blocs.filter((x) => !x.libere)) {
        liste.push({ de: `${b.bloc}.precedent`, vers: b.precedent }, { de: `${b.bloc}.suivant`, vers: b.suivant });
    }
    return liste;
}

// Whether two blocks of the state hold the same value, so that its words must name blocks.
export const aDesDoublons = (etat) => new Set(etat.blocs.map((b) => b.val)).size < etat.blocs.length;

// How a block is said: its value, or where values repeat, its name and its value.
function diseur(etat) {
    const doublons = aDesDoublons(etat);
    return (n) => {
        if (n === null) {
            return 'null';
        }
        const b = blocDe(etat, n);
        return doublons ? `le bloc ${n}, qui tient ${b.val},` : String(b.val);
    };
}

// The state worded as speech says it. A well-formed list: "tete pointe sur 3. 3 et 8 sont
// liés dans les deux sens. Après 8, null". The list is followed from tete along suivant; a
// link that goes one way only is said so. Then the pointer that the step just rewrote
// (`marque.reecrit`, as 'N.precedent'), which "pointe déjà" on its new target, and the link
// back from that target, which "pointe encore" where it did, until it is rewritten in turn:
// "8.precedent pointe déjà sur 3. 3.suivant pointe encore sur 7". Then a block that the list
// no longer reaches, where p is, the value compared or the link followed, and the block
// released; and with `envers`, the list read backwards (enversEnMots). `marque` is a step of
// pas.mjs, or what it marks: { reecrit, compare, suivi, envers, qui }, `qui` being who
// followed the link, p or afficher. A pointer to a block given back is said to dangle ("un
// lien pendant"), and a block that nothing reaches any more to be lost.
// Where values repeat, blocks are said by name: "le bloc 1, qui tient 7, et le bloc 2, qui
// tient 7, sont liés dans les deux sens".
export function texteDEtat(etat, marque = {}) {
    const { reecrit, compare, suivi, envers, qui = 'p' } = marque;
    const dire = diseur(etat);
    const val = (n) => dire(n).replace(/,$/, '');
    const rendu = (n) => n !== null && blocDe(etat, n).libere;
    // A pointer's target; one to a block given back dangles.
    const cibleDe = (n) => (rendu(n) ? `le bloc rendu ${n}, un lien pendant` : val(n));
    const champDe = (n, champ) => (aDesDoublons(etat) ? `${champ} du bloc ${n}` : `${blocDe(etat, n).val}.${champ}`);
    const ordre = parcours(etat);
    const parties = [];
    if (etat.tete === null) {
        parties.push(reecrit === 'tete' ? 'tete vaut déjà null' : 'tete vaut null, la liste est vide');
    } else {
        parties.push(`tete pointe ${reecrit === 'tete' ? 'déjà ' : ''}sur ${cibleDe(etat.tete)}`);
    }
    for (let i = 1; i < ordre.length; i++) {
        const [a, b] = [ordre[i - 1], ordre[i]];
        parties.push(!rendu(b) && blocDe(etat, b).precedent === a
            ? `${dire(a)} et ${dire(b)} sont liés dans les deux sens`
            : `${champDe(a, 'suivant')} pointe sur ${cibleDe(b)}`);
    }
    const dernier = ordre.at(-1);
    if (dernier !== undefined && !rendu(dernier) && blocDe(etat, dernier).suivant === null) {
        parties.push(`Après ${val(dernier)}, null`);
    }
    // The precedent links that dangle, which the walk along suivant does not meet.
    for (const b of etat.blocs.filter((x) => !x.libere && rendu(x.precedent) && `${x.bloc}.precedent` !== reecrit)) {
        parties.push(`${champDe(b.bloc, 'precedent')} pointe sur ${cibleDe(b.precedent)}`);
    }
    if (reecrit !== undefined && reecrit !== 'tete') {
        const [n, champ] = reecrit.split('.');
        const bloc = blocDe(etat, Number(n));
        const cible = bloc[champ];
        if (cible === null) {
            parties.push(`${champDe(bloc.bloc, champ)} vaut déjà null`);
        } else {
            parties.push(`${champDe(bloc.bloc, champ)} pointe déjà sur ${cibleDe(cible)}`);
            const retour = champ === 'precedent' ? 'suivant' : 'precedent';
            const ailleurs = rendu(cible) ? bloc.bloc : blocDe(etat, cible)[retour];
            if (ailleurs !== bloc.bloc) {
                parties.push(`${champDe(cible, retour)} pointe encore sur ${cibleDe(ailleurs)}`);
            }
        }
    }
    const atteints = atteignables(etat);
    for (const b of etat.blocs.filter((x) => !x.libere && !ordre.includes(x.bloc))) {
        parties.push(atteints.has(b.bloc) ? `${val(b.bloc)} n’est plus dans la liste` : `${val(b.bloc)} est perdu, plus rien n’y mène, la mémoire fuit`);
    }
    if (etat.p !== undefined) {
        parties.push(etat.p === null ? 'p vaut null' : `p pointe sur ${val(etat.p)}`);
    }
    if (suivi !== undefined) {
        const de = suivi === 'tete' ? null : Number(suivi.split('.')[0]);
        parties.push(de === null ? `${qui} a suivi tete` : `${qui} a suivi le suivant ${aDesDoublons(etat) ? `du bloc ${de}` : `de ${val(de)}`}`);
    }
    if (compare !== undefined) {
        const qui = aDesDoublons(etat) ? `du bloc ${compare.bloc}, qui tient ${blocDe(etat, compare.bloc).val},` : `de ${val(compare.bloc)},`;
        parties.push(`La valeur comparée est celle ${qui} ${compare.dit}`);
    }
    // During a removal only: the main drawing keeps the released block in its place, and says
    // nothing of it, as the caption does.
    for (const b of etat.p === undefined ? [] : etat.blocs.filter((x) => x.libere)) {
        parties.push(aDesDoublons(etat) ? `Le bloc ${b.bloc} est rendu` : `Le bloc de ${b.val} est rendu`);
    }
    if (envers && etat.tete !== null) {
        parties.push(enversEnMots(etat, true));
    }
    // Sentences, with full stops, which a screen reader does not read out.
    return parties.join('. ');
}
