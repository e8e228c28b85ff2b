// The steps of one removal, replayed by the rule of supprimerElement (src/list.cpp) on the
// list as the program last showed it:
//   1. p at tete;
//   2. the head compared for equality only;
//   3. each step along suivant: the early stop tested first (a value greater than x), then
//      equality;
//   4. the stop: found, a greater value, or the end of the list;
//   5. for a removal, each link rewritten in the order of detacher (precedent of the next,
//      suivant of the one before, tete), then free(p).
//
//   const { pas, trouve, apres } = rejouer([3, 7, 8], 7);   // the steps, whether x was found,
//   pas[i] = { forme: 'visite 3', ... }   // and the list after; forme: a step's machine-readable form
//   const rejeu = pasVerifies([3, 7, 8], [0, 1, 2], { type: 'reussie', valeur: 7 }, [3, 8]);
//                                         // the same, or null where the replay does not end
//                                         // as the program's output says
//
// The forms, with values or null for A and B:
//   visite V              p is now on the element holding V
//   egal V X oui|non      the equality test of V with the value sought X
//   superieur V X oui|non the early-stop test, V > X
//   fin-de-liste          p became null
//   lien E.precedent A B  the precedent of the element holding E, rewritten from A to B
//   lien E.suivant A B    the same for its suivant
//   tete A B              the head, rewritten from A to B
//   libere V              the block holding V is released
// Each step also carries `etat`, the memory as it is once the step is made (tas.mjs): p on
// its block, each pointer as the step leaves it, a list half unlinked between two rewrites,
// the block released by free(p) with p still pointing to it. `reecrit` names the pointer that
// the step wrote ('N.precedent', 'N.suivant' or 'tete', N a block's number), `code` what the
// line that makes it holds, to find it in the source, `texte` its sentence in French, and
// `dit` the same in words, for a live region, which screen readers say without its symbols.
// `numeros` are the blocks' ranks of allocation, in the order of the list.
//
// What each step marks in the drawing, beside its state:
//   compare  { bloc, texte: '7 > 5', dit }   the value compared, on a test's step
//   suivi    'tete' | 'N.suivant'            the link that p followed, on a step that moves p
//   reecrit  'N.precedent' ...               the link that the step rewrote, and
//   fantome  { de, vers }                    where it pointed before, for that step only
//   reecrits [...]                           every link that the removal rewrote so far
//   rendu    N                               the block given back, on free's step
//   envers   true                            on the last step: the list read backwards too
// Where the list holds a value twice, a value alone does not say which block is meant: the
// sentences then name blocks, shown by their names (b1) and said in words ("le bloc 1").
import { blocDe, copier, enBlocs, nomDuBloc } from './tas.mjs';

// A sentence's comparisons in words: "9 > 5" is "9 supérieur à 5".
export const enMots = (texte) => texte
    .replace(/ ≠ /g, ' différent de ')
    .replace(/ ≤ /g, ' inférieur ou égal à ')
    .replace(/ > /g, ' supérieur à ')
    .replace(/ = /g, ' égal à ');

export function rejouer(valeurs, x, numeros = valeurs.map((_, i) => i)) {
    const rejeu = rejouerLesPas(valeurs, x, numeros);
    // The last step also reads the list as the removal leaves it backwards, along precedent.
    if (rejeu.pas.length > 0) {
        rejeu.pas.at(-1).envers = true;
    }
    return rejeu;
}

function rejouerLesPas(valeurs, x, numeros) {
    const pas = [];
    let etat = enBlocs(valeurs, numeros);
    const numero = (i) => (i < 0 || i >= valeurs.length ? null : numeros[i]);
    // How the element at `i` is named: by its value, or where values repeat by its block's
    // name, with its value when `avecValeur`; shown (b1 (7)) and said ("le bloc 1, qui tient 7").
    const doublons = new Set(valeurs).size < valeurs.length;
    const montre = (i, avecValeur = false) => {
        if (numero(i) === null) {
            return 'null';
        }
        if (!doublons) {
            return String(valeurs[i]);
        }
        return avecValeur ? `${nomDuBloc(numero(i))} (${valeurs[i]})` : nomDuBloc(numero(i));
    };
    const dit = (i, avecValeur = false) => {
        if (numero(i) === null || !doublons) {
            return montre(i);
        }
        return avecValeur ? `le bloc ${numero(i)}, qui tient ${valeurs[i]},` : `le bloc ${numero(i)}`;
    };
    // Each step is made on a copy of the state before it, which `change` edits. `phrase` words
    // it with a way of naming elements, once to be shown and once to be said.
    const ajouter = (forme, p, code, phrase, plus = {}, change = () => {}) => {
        etat = copier(etat);
        etat.p = p === null ? null : numero(p);
        change(etat);
        const texte = phrase(montre);
        const parle = enMots(phrase(dit)).replace(/,([.,])/g, '$1').replace(/de le bloc/g, 'du bloc');
        pas.push({ forme, p, code, texte, dit: parle, etat, reecrits: [], ...plus });
    };
    const comparaison = (i, texte) => ({ bloc: numero(i), texte, dit: enMots(texte) });
    let p = 0;
    if (valeurs.length === 0) {
        return { pas, trouve: false, apres: [] };
    }
    ajouter(`visite ${valeurs[0]}`, 0, 'element* p = *tete;', (n) => `p part de tete, il est sur ${n(0, true)}.`, { suivi: 'tete' });
    for (;;) {
        const v = valeurs[p];
        const egal = v === x;
        ajouter(`egal ${v} ${x} ${egal ? 'oui' : 'non'}`, p, 'if (p->val == x)',
            () => (egal ? `${v} = ${x}, trouvé.` : `${v} ≠ ${x}, on passe au suivant.`),
            { compare: comparaison(p, egal ? `${v} = ${x}` : `${v} ≠ ${x}`) });
        if (egal) {
            break;
        }
        p += 1;
        if (p === valeurs.length) {
            ajouter('fin-de-liste', null, 'p = p->suivant;', () => `p devient null, fin de la liste. ${x} n’y est pas.`,
                { suivi: `${numero(p - 1)}.suivant` });
            return { pas, trouve: false, apres: valeurs.slice() };
        }
        const w = valeurs[p];
        ajouter(`visite ${w}`, p, 'p = p->suivant;', (n) => `p avance sur ${n(p, true)}.`, { suivi: `${numero(p - 1)}.suivant` });
        const plusGrand = w > x;
        ajouter(`superieur ${w} ${x} ${plusGrand ? 'oui' : 'non'}`, p, 'p->val > x',
            () => (plusGrand ? `${w} > ${x}, on s’arrête. ${x} n’y est pas.` : `${w} n’est pas > ${x}, on continue.`),
            { compare: comparaison(p, plusGrand ? `${w} > ${x}` : `${w} ≤ ${x}`) });
        if (plusGrand) {
            return { pas, trouve: false, apres: valeurs.slice() };
        }
    }
    // detacher: the links of p alone decide what is rewritten, in this order. Each of them
    // pointed to p's block before its step.
    const ecrire = (reecrit, cible) => (e) => {
        if (reecrit === 'tete') {
            e.tete = cible;
        } else {
            const [n, champ] = reecrit.split('.');
            blocDe(e, Number(n))[champ] = cible;
        }
    };
    const reecrits = [];
    const lien = (reecrit, cible, champ) => {
        reecrits.push(reecrit);
        return {
            reecrit,
            reecrits: reecrits.slice(),
            fantome: { de: reecrit, vers: numero(p) },
            ancien: montre(p),
            nouveau: montre(cible),
            champ: champ === 'tete' ? 'tete' : `${montre(champ)}.${reecrit.split('.')[1]}`,
        };
    };
    if (p + 1 < valeurs.length) {
        ajouter(`lien ${valeurs[p + 1]}.precedent ${valeurs[p]} ${p > 0 ? valeurs[p - 1] : 'null'}`, p, 'p->suivant->precedent = p->precedent;',
            (n) => `precedent de ${n(p + 1, true)}, ${n(p)} devient ${n(p - 1)}.`,
            lien(`${numero(p + 1)}.precedent`, p - 1, p + 1), ecrire(`${numero(p + 1)}.precedent`, numero(p - 1)));
    }
    if (p > 0) {
        ajouter(`lien ${valeurs[p - 1]}.suivant ${valeurs[p]} ${p + 1 < valeurs.length ? valeurs[p + 1] : 'null'}`, p, 'p->precedent->suivant = p->suivant;',
            (n) => `suivant de ${n(p - 1, true)}, ${n(p)} devient ${n(p + 1)}.`,
            lien(`${numero(p - 1)}.suivant`, p + 1, p - 1), ecrire(`${numero(p - 1)}.suivant`, numero(p + 1)));
    } else {
        ajouter(`tete ${valeurs[p]} ${p + 1 < valeurs.length ? valeurs[p + 1] : 'null'}`, p, '*tete = p->suivant;',
            (n) => `tete, ${n(p)} devient ${n(p + 1)}.`,
            lien('tete', p + 1, 'tete'), ecrire('tete', numero(p + 1)));
    }
    const reste = valeurs.slice(0, p).concat(valeurs.slice(p + 1));
    // p still points to the block that free(p) released: memory has it so.
    ajouter(`libere ${valeurs[p]}`, p, 'std::free(p);',
        (n) => (doublons ? `free rend ${n === montre ? 'le bloc ' : ''}${n(p, true)}, p pointe encore dessus.` : `free rend le bloc de ${valeurs[p]}, p pointe encore dessus.`),
        { reecrits: reecrits.slice(), libere: true, rendu: numero(p) }, (e) => {
            blocDe(e, numero(p)).libere = true;
        });
    return { pas, trouve: true, apres: reste };
}

// The block where the search for x in `valeurs` (blocks `numeros`) stopped: the last that p
// was on. null for an empty list.
export function ouSArrete(valeurs, numeros, x) {
    const sur = rejouer(valeurs, x, numeros).pas.map((pas) => pas.etat.p).filter((p) => p !== null);
    return sur.at(-1) ?? null;
}

// The replay of removing `message.valeur` from `valeurs` (blocks `numeros`), checked against
// what the program printed for it: its message ({ type: 'reussie' | 'absente', valeur }) and
// the list that it showed after, `apres`. The steps, where the replay ends as the program did;
// null where it does not, and the steps would show another removal than the program's.
export function pasVerifies(valeurs, numeros, message, apres) {
    const rejeu = rejouer(valeurs, message.valeur, numeros);
    return rejeu.trouve === (message.type === 'reussie') && rejeu.apres.join() === apres.join() ? rejeu : null;
}
