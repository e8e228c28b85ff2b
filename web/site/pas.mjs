// The steps of one removal, replayed by the rule of supprimerElement (src/list.cpp), or of one
// of the classic mistakes (fautes/), on the memory as the last answer left it:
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
//   const r = rejouerLeCode(etat, 7, 'sans-precedent');   // the same on any memory state
//                                         // (tas.mjs), with the code of a mistake or null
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
// and, for what only a mistake does:
//   lecture-rendue N C    a read of the field C of the block N, given back: what it reads is the
//                         allocator's, and the replay stops there
//   ecriture-rendue N C   a write into the field C of the block N, given back
//   ecriture-nulle C      a write into the field C of a null pointer: at address 0 plus the
//                         field's offset, where the native program would stop
//   affiche N V           afficher reads the block N and prints its value V
// A mistake's steps go on into afficher's walk, one step per block that it reads.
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
import { aDesDoublons, blocDe, copier, enBlocs, nomDuBloc, parcours } from './tas.mjs';

// The offset of each field of an element in the module's memory (wasm32): val, then the two
// pointers. Natively on x86-64 precedent is at 8 and suivant at 16.
export const DECALAGE = { val: 0, precedent: 4, suivant: 8 };

// The classic mistakes that the replay knows, by their names in links (#faute=NOM).
export const FAUTES = ['sans-precedent', 'sans-suivant', 'sans-tete', 'free-avant', 'sans-free', 'sans-test-null'];

// A comparison's sentence in words: "9 > 5" is "9 supérieur à 5".
export const enMots = (texte) => texte
    .replace(/ ≠ /g, ' différent de ')
    .replace(/ ≤ /g, ' inférieur ou égal à ')
    .replace(/ > /g, ' supérieur à ')
    .replace(/ = /g, ' égal à ');

export function rejouer(valeurs, x, numeros = valeurs.map((_, i) => i)) {
    const { pas, trouve, etat } = rejouerLeCode(enBlocs(valeurs, numeros), x);
    return { pas, trouve, apres: parcours(etat).map((n) => blocDe(etat, n).val) };
}

// The replay of removing x, by the program's code (faute null) or a mistake's, from the memory
// `depart`, a state of tas.mjs: { pas, trouve, etat, inconnu, affiche }. `etat` is the memory
// once the removal is done, and for a mistake once afficher has walked the list. Where the
// code reads a block given back, or reads through a null pointer, the replay stops: `inconnu`
// then names the step that did, and `etat` is the memory at that step; else it is null.
// `affiche` holds the values that afficher prints, for a mistake, as far as they are defined.
export function rejouerLeCode(depart, x, faute = null) {
    const pas = [];
    let etat = { ...copier(depart), p: undefined };
    let inconnu = null;
    const affiche = [];
    const ordre = parcours(depart);
    const doublons = aDesDoublons(depart);
    const val = (n) => blocDe(etat, n).val;
    const rendu = (n) => n !== null && blocDe(etat, n).libere;
    // A pointer as a step's form writes it: the value of its block, or null.
    const montreForme = (n) => (n === null ? 'null' : String(val(n)));
    // How a block is named: by its value, or where values repeat by its name, with its value
    // when `avecValeur`; shown (b1 (7)) and said ("le bloc 1, qui tient 7"). A block given back
    // is named as such: its value is no longer there to read.
    const montre = (n, avecValeur = false) => {
        if (n === null) {
            return 'null';
        }
        if (rendu(n)) {
            return `le bloc rendu ${nomDuBloc(n)}`;
        }
        if (!doublons) {
            return String(val(n));
        }
        return avecValeur ? `${nomDuBloc(n)} (${val(n)})` : nomDuBloc(n);
    };
    const dit = (n, avecValeur = false) => {
        if (n === null || (!doublons && !rendu(n))) {
            return montre(n);
        }
        if (rendu(n)) {
            return `le bloc rendu ${n}`;
        }
        return avecValeur ? `le bloc ${n}, qui tient ${val(n)},` : `le bloc ${n}`;
    };
    // Each step is made on a copy of the state before it, which `change` edits. `phrase` words
    // it with a way of naming blocks, once to be shown and once to be said, as they are before
    // the step: free's step names the block that it gives back by its value.
    const ajouter = (forme, p, code, phrase, plus = {}, change = () => {}) => {
        const texte = phrase(montre).replace(/de le bloc/g, 'du bloc');
        const parle = enMots(phrase(dit)).replace(/,([.,])/g, '$1').replace(/de le bloc/g, 'du bloc').replace(/à le bloc/g, 'au bloc');
        etat = copier(etat);
        etat.p = p;
        change(etat);
        const place = ordre.indexOf(p);
        pas.push({ forme, p: place < 0 ? null : place, code, texte, dit: parle, etat, reecrits: [], ...plus });
    };
    const comparaison = (n, texte) => ({ bloc: n, texte, dit: enMots(texte) });
    // The last step also reads the list as it is left backwards, along precedent.
    const fin = (trouve) => {
        if (pas.length > 0) {
            pas.at(-1).envers = true;
        }
        return { pas, trouve, etat, inconnu, affiche };
    };
    // A read of the field `champ` of the block n, given back: the step that makes it is named,
    // and the replay goes no further.
    const lireRendu = (n, champ, p, code, quoi) => {
        ajouter(`lecture-rendue ${n} ${champ}`, p, code,
            (m) => `${quoi} lit ${champ} dans ${m(n)} : lecture d’un bloc rendu. Ce qu’il y lit est à l’allocateur, la suite n’est plus définie.`);
        inconnu = { pas: pas.length - 1, bloc: n, champ };
    };

    let p = etat.tete;
    if (p === null) {
        return fin(false);
    }
    ajouter(rendu(p) ? `visite-rendue ${p}` : `visite ${val(p)}`, p, 'element* p = *tete;', (n) => `p part de tete, il est sur ${n(p, true)}.`, { suivi: 'tete' });
    let trouve = false;
    for (;;) {
        if (rendu(p)) {
            lireRendu(p, 'val', p, 'if (p->val == x)', 'Le test');
            return fin(false);
        }
        const v = val(p);
        const egal = v === x;
        ajouter(`egal ${v} ${x} ${egal ? 'oui' : 'non'}`, p, 'if (p->val == x)',
            () => (egal ? `${v} = ${x}, trouvé.` : `${v} ≠ ${x}, on passe au suivant.`),
            { compare: comparaison(p, egal ? `${v} = ${x}` : `${v} ≠ ${x}`) });
        if (egal) {
            trouve = true;
            break;
        }
        const avant = p;
        p = blocDe(etat, p).suivant;
        if (p === null) {
            ajouter('fin-de-liste', null, 'p = p->suivant;', () => `p devient null, fin de la liste. ${x} n’y est pas.`,
                { suivi: `${avant}.suivant` });
            break;
        }
        ajouter(rendu(p) ? `visite-rendue ${p}` : `visite ${val(p)}`, p, 'p = p->suivant;', (n) => `p avance sur ${n(p, true)}.`, { suivi: `${avant}.suivant` });
        if (rendu(p)) {
            lireRendu(p, 'val', p, 'p->val > x', 'Le test');
            return fin(false);
        }
        const w = val(p);
        const plusGrand = w > x;
        ajouter(`superieur ${w} ${x} ${plusGrand ? 'oui' : 'non'}`, p, 'p->val > x',
            () => (plusGrand ? `${w} > ${x}, on s’arrête. ${x} n’y est pas.` : `${w} n’est pas > ${x}, on continue.`),
            { compare: comparaison(p, plusGrand ? `${w} > ${x}` : `${w} ≤ ${x}`) });
        if (plusGrand) {
            break;
        }
    }
    if (trouve && !retirerLeBloc(p)) {
        return fin(true);
    }
    if (faute !== null) {
        afficher();
    }
    return fin(trouve);

    // detacher and free(p), in the code's order: false where the replay stopped on the way.
    function retirerLeBloc(q) {
        const reecrits = [];
        const ecrire = (reecrit, cible) => (e) => {
            if (reecrit === 'tete') {
                e.tete = cible;
            } else {
                const [n, champ] = reecrit.split('.');
                blocDe(e, Number(n))[champ] = cible;
            }
        };
        // The step that writes `cible` into the pointer `reecrit`, whose block is `de` (null for
        // tete), by the line `code`.
        const reecrire = (reecrit, de, cible, code) => {
            const champ = reecrit === 'tete' ? 'tete' : reecrit.split('.')[1];
            const ancien = reecrit === 'tete' ? etat.tete : blocDe(etat, de)[champ];
            reecrits.push(reecrit);
            const forme = reecrit === 'tete'
                ? `tete ${montreForme(ancien)} ${montreForme(cible)}`
                : `lien ${val(de)}.${champ} ${montreForme(ancien)} ${montreForme(cible)}`;
            const phrase = reecrit === 'tete'
                ? (n) => `tete, ${n(ancien)} devient ${n(cible)}.`
                : (n) => `${champ} de ${n(de, true)}, ${n(ancien)} devient ${n(cible)}.`;
            ajouter(forme, q, code, phrase, {
                reecrit,
                reecrits: reecrits.slice(),
                fantome: { de: reecrit, vers: ancien },
                ancien: montre(ancien),
                nouveau: montre(cible),
                champ: reecrit === 'tete' ? 'tete' : `${montre(de)}.${champ}`,
            }, ecrire(reecrit, cible));
        };
        // A write into a field of the block `de`, given back, or of a null pointer.
        const ecrireHors = (de, champ, code) => {
            if (de === null) {
                ajouter(`ecriture-nulle ${champ}`, q, code,
                    () => `Le pointeur vaut null : écriture à l’adresse 0 plus ${DECALAGE[champ]}, ici le programme natif s’arrêterait.`,
                    { horsListe: { champ, adresse: DECALAGE[champ] } });
            } else {
                ajouter(`ecriture-rendue ${de} ${champ}`, q, code,
                    (n) => `${champ} de ${n(de)} : écriture dans un bloc rendu.`, { horsListe: { bloc: de, champ } });
            }
        };
        const liberer = () => ajouter(`libere ${val(q)}`, q, 'std::free(p);',
            (n) => (doublons ? `free rend ${n === montre ? 'le bloc ' : ''}${n(q, true)}, p pointe encore dessus.` : `free rend le bloc de ${val(q)}, p pointe encore dessus.`),
            { reecrits: reecrits.slice(), libere: true, rendu: q }, (e) => {
                blocDe(e, q).libere = true;
            });
        if (faute === 'free-avant') {
            liberer();
            // detacher's first read of p is of the block just given back.
            lireRendu(q, 'suivant', q, 'if (p->suivant != nullptr) {', 'detacher');
            return false;
        }
        const { precedent, suivant } = blocDe(etat, q);
        // The precedent of the next block.
        if (faute === 'sans-test-null' && suivant === null) {
            ecrireHors(null, 'precedent', 'p->suivant->precedent = p->precedent;');
        } else if (suivant !== null && faute !== 'sans-precedent') {
            const code = 'p->suivant->precedent = p->precedent;';
            if (rendu(suivant)) {
                ecrireHors(suivant, 'precedent', code);
            } else {
                reecrire(`${suivant}.precedent`, suivant, precedent, code);
            }
        }
        // The suivant of the previous block, or tete.
        if (precedent !== null && faute !== 'sans-suivant') {
            if (rendu(precedent)) {
                ecrireHors(precedent, 'suivant', 'p->precedent->suivant = p->suivant;');
            } else {
                reecrire(`${precedent}.suivant`, precedent, suivant, 'p->precedent->suivant = p->suivant;');
            }
        } else if (precedent === null && faute !== 'sans-tete') {
            reecrire('tete', null, suivant, '*tete = p->suivant;');
        }
        if (faute !== 'sans-free') {
            liberer();
        }
        return true;
    }

    // afficher's walk along suivant from tete, one step per block read; it stops at a block
    // given back, whose val and suivant are the allocator's.
    function afficher() {
        const vus = new Set();
        let suivi = 'tete';
        for (let q = etat.tete; q !== null; q = blocDe(etat, q).suivant) {
            if (rendu(q)) {
                lireRendu(q, 'val', undefined, 'ecrire("%2d ", q->val);', 'afficher');
                return;
            }
            // A walk that comes back to a block it has read would print for ever.
            if (vus.has(q)) {
                return;
            }
            vus.add(q);
            affiche.push(val(q));
            const de = suivi;
            ajouter(`affiche ${q} ${val(q)}`, undefined, 'ecrire("%2d ", q->val);', (n) => `afficher lit ${n(q, true)} et affiche ${val(q)}.`, { suivi: de, qui: 'afficher' });
            suivi = `${q}.suivant`;
        }
    }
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
