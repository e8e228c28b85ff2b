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
import { blocDe, copier, enBlocs } from './tas.mjs';

const nom = (valeur) => (valeur === undefined ? 'null' : String(valeur));
// A sentence's comparisons in words: "9 > 5" is "9 supérieur à 5".
const enMots = (texte) => texte
    .replace(/ ≠ /g, ' différent de ')
    .replace(/ > /g, ' supérieur à ')
    .replace(/ = /g, ' égal à ');

export function rejouer(valeurs, x, numeros = valeurs.map((_, i) => i)) {
    const pas = [];
    let etat = enBlocs(valeurs, numeros);
    const numero = (i) => (i < 0 || i >= valeurs.length ? null : numeros[i]);
    // Each step is made on a copy of the state before it, which `change` edits.
    const ajouter = (forme, p, code, texte, plus = {}, change = () => {}) => {
        etat = copier(etat);
        etat.p = p === null ? null : numero(p);
        change(etat);
        pas.push({ forme, p, code, texte, dit: enMots(texte), etat, ...plus });
    };
    let p = 0;
    if (valeurs.length === 0) {
        return { pas, trouve: false, apres: [] };
    }
    ajouter(`visite ${valeurs[0]}`, 0, 'element* p = *tete;', `p part de tete, il est sur ${valeurs[0]}.`);
    for (;;) {
        const v = valeurs[p];
        const egal = v === x;
        ajouter(`egal ${v} ${x} ${egal ? 'oui' : 'non'}`, p, 'if (p->val == x)',
            egal ? `${v} = ${x}, trouvé.` : `${v} ≠ ${x}, on passe au suivant.`);
        if (egal) {
            break;
        }
        p += 1;
        if (p === valeurs.length) {
            ajouter('fin-de-liste', null, 'p = p->suivant;', `p devient null, fin de la liste. ${x} n’y est pas.`);
            return { pas, trouve: false, apres: valeurs.slice() };
        }
        const w = valeurs[p];
        ajouter(`visite ${w}`, p, 'p = p->suivant;', `p avance sur ${w}.`);
        const plusGrand = w > x;
        ajouter(`superieur ${w} ${x} ${plusGrand ? 'oui' : 'non'}`, p, 'p->val > x',
            plusGrand ? `${w} > ${x}, on s’arrête. ${x} n’y est pas.` : `${w} n’est pas > ${x}, on continue.`);
        if (plusGrand) {
            return { pas, trouve: false, apres: valeurs.slice() };
        }
    }
    // detacher: the links of p alone decide what is rewritten, in this order.
    const avant = valeurs[p - 1];
    const apres = valeurs[p + 1];
    const v = valeurs[p];
    const ecrire = (reecrit, cible) => (e) => {
        if (reecrit === 'tete') {
            e.tete = cible;
        } else {
            const [n, champ] = reecrit.split('.');
            blocDe(e, Number(n))[champ] = cible;
        }
    };
    const reecrits = [];
    if (p + 1 < valeurs.length) {
        const reecrit = `${numero(p + 1)}.precedent`;
        reecrits.push(reecrit);
        ajouter(`lien ${apres}.precedent ${v} ${nom(avant)}`, p, 'p->suivant->precedent = p->precedent;',
            `precedent de ${apres}, ${v} devient ${nom(avant)}.`,
            { reecrit, reecrits: reecrits.slice(), ancien: String(v), nouveau: nom(avant), champ: `${apres}.precedent` },
            ecrire(reecrit, numero(p - 1)));
    }
    if (p > 0) {
        const reecrit = `${numero(p - 1)}.suivant`;
        reecrits.push(reecrit);
        ajouter(`lien ${avant}.suivant ${v} ${nom(apres)}`, p, 'p->precedent->suivant = p->suivant;',
            `suivant de ${avant}, ${v} devient ${nom(apres)}.`,
            { reecrit, reecrits: reecrits.slice(), ancien: String(v), nouveau: nom(apres), champ: `${avant}.suivant` },
            ecrire(reecrit, numero(p + 1)));
    } else {
        reecrits.push('tete');
        ajouter(`tete ${v} ${nom(apres)}`, p, '*tete = p->suivant;',
            `tete, ${v} devient ${nom(apres)}.`,
            { reecrit: 'tete', reecrits: reecrits.slice(), ancien: String(v), nouveau: nom(apres), champ: 'tete' },
            ecrire('tete', numero(p + 1)));
    }
    const reste = valeurs.slice(0, p).concat(valeurs.slice(p + 1));
    // p still points to the block that free(p) released: memory has it so.
    ajouter(`libere ${v}`, p, 'std::free(p);', `free rend le bloc de ${v}, p pointe encore dessus.`,
        { reecrits: reecrits.slice(), libere: true }, (e) => {
            blocDe(e, numero(p)).libere = true;
        });
    return { pas, trouve: true, apres: reste };
}

// The replay of removing `message.valeur` from `valeurs` (blocks `numeros`), checked against
// what the program printed for it: its message ({ type: 'reussie' | 'absente', valeur }) and
// the list that it showed after, `apres`. The steps, where the replay ends as the program did;
// null where it does not, and the steps would show another removal than the program's.
export function pasVerifies(valeurs, numeros, message, apres) {
    const rejeu = rejouer(valeurs, message.valeur, numeros);
    return rejeu.trouve === (message.type === 'reussie') && rejeu.apres.join() === apres.join() ? rejeu : null;
}
