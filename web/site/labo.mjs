// "Votre liste": what the learner types, read by strict rules, and the compiled list unit that
// builds and changes the list, in an instance of the program's module that runs no main.
//
//   lireValeurs('3, 9 5')          -> { valeurs: [3, 9, 5] } or { erreur: '9x n’est pas un entier.' }
//   lireCas('#liste=3,9,5&retirer=5')
//                                  -> { liste: [3, 9, 5], retirer: [5] }, { reponses: [7, 3] },
//                                     { erreur }, or null for no case at all
//   lienDuCas(cas)                 -> '#liste=3,9,5&retirer=5'
//   const labo = await creerLabo(creerModule, { code });
//   labo.code('sans-precedent')    -> true: the code that removes is that mistake's from now on
//   labo.construire([3, 9, 5])     -> { construite: true, sortie: "\nL'etat de la liste est : ..." }
//   labo.retirer(5)                -> { sortie: ' \n  l\'element 5 ...' }
//                                     or, where the code stopped the module, { erreur, sortie }
//
// Nothing typed is ever run, inserted as HTML or fetched: it is only read as numbers.
import { FAUTES } from './pas.mjs';
import { optionsDuModule } from './programme.mjs';

export const VALEURS_MAX = 12;
const MIN = -(2 ** 31);
const MAX = 2 ** 31 - 1;
// What separates values, and nothing else does: the ASCII blanks (space, tab, the line breaks),
// the no-break spaces (U+00A0, U+202F), the ideographic space that input methods type
// (U+3000), and commas. Any other character, visible or not, belongs to a token.
const BLANCS = ' \\t\\n\\v\\f\\r\\u00A0\\u202F\\u3000';
const DEBUT = new RegExp(`^[${BLANCS}]*`);
const JETON = new RegExp(`[^${BLANCS},]*`, 'gy');
const SEPARATEUR = new RegExp(`[${BLANCS}]*,[${BLANCS}]*|[${BLANCS}]+`, 'y');
// A character that a message could not show: controls, formats (a BOM, a zero-width space, a
// direction mark), and spaces other than the blank.
const INVISIBLE = /^[\p{Cc}\p{Cf}\p{Z}\p{Co}\p{Cn}]+$/u;
const CITATION_MAX = 24;
const CITATION_COUPEE = 20;

// The pieces of a text that a reader sees as one character: its grapheme clusters where the
// browser can tell them (Firefox before 125 cannot), else its code points. Never a half of a
// surrogate pair.
const caracteres = typeof Intl.Segmenter === 'function'
    ? (texte) => Array.from(new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(texte), (s) => s.segment)
    : (texte) => Array.from(texte);

// A token as the learner wrote it, for a message: shortened to its first 20 characters where it
// has more than 24; each character that would not show written as its code ("3 U+FEFF 7"); and
// isolated from the sentence around it (U+2068 … U+2069), so that no direction of its own can
// turn that sentence around.
export function cite(jeton) {
    const morceaux = caracteres(jeton);
    const gardes = morceaux.length > CITATION_MAX ? morceaux.slice(0, CITATION_COUPEE) : morceaux;
    const texte = gardes
        .map((c) => (INVISIBLE.test(c) ? ` ${Array.from(c, (u) => `U+${u.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`).join(' ')} ` : c))
        .join('')
        .replace(/ {2,}/g, ' ')
        .trim();
    return `\u2068${texte}${gardes === morceaux ? '' : '…'}\u2069`;
}

// Reads 1 to 12 signed 32-bit decimal integers, separated as BLANCS says, in any order,
// duplicates allowed. The first fault found, reading from the left, is the answer, so that a
// very long text is not read further than its first bad token.
export function lireValeurs(texte) {
    const valeurs = [];
    let position = texte.match(DEBUT)[0].length;
    if (position === texte.length) {
        return { erreur: 'Tapez au moins une valeur.' };
    }
    for (;;) {
        JETON.lastIndex = position;
        const jeton = JETON.exec(texte)[0];
        position += jeton.length;
        if (jeton === '') {
            return { erreur: 'Une valeur manque entre deux virgules.' };
        }
        if (!/^[+-]?[0-9]+$/.test(jeton)) {
            return { erreur: `${cite(jeton)} n’est pas un entier.` };
        }
        const chiffres = jeton.replace(/^[+-]?0*/, '');
        const valeur = chiffres.length > 10 ? Infinity : Number(jeton);
        if (valeur < MIN || valeur > MAX) {
            return { erreur: `${cite(jeton)} dépasse les entiers de 32 bits.` };
        }
        if (valeurs.length === VALEURS_MAX) {
            return { erreur: `${VALEURS_MAX} valeurs au plus.` };
        }
        valeurs.push(valeur === 0 ? 0 : valeur);
        SEPARATEUR.lastIndex = position;
        const sep = SEPARATEUR.exec(texte);
        if (sep === null) {
            return { valeurs };
        }
        position += sep[0].length;
        if (position === texte.length) {
            return sep[0].includes(',') ? { erreur: 'Une valeur manque après la dernière virgule.' } : { valeurs };
        }
    }
}

// A case held in a link's fragment: "liste=V,V,...", with "&retirer=V,V,..." or not, and
// either after "faute=NOM&", a classic mistake's name (pas.mjs's FAUTES); or
// "reponses=V,V,...". The values follow the rules of lireValeurs. Anything else is refused.
export function lireCas(fragment) {
    const texte = fragment.replace(/^#/, '');
    if (texte === '') {
        return null;
    }
    const parties = texte.split('&').map((partie) => {
        const egal = partie.indexOf('=');
        if (egal < 0) {
            return { cle: partie, valeur: null };
        }
        let valeur;
        try {
            valeur = decodeURIComponent(partie.slice(egal + 1));
        } catch {
            valeur = null;
        }
        return { cle: partie.slice(0, egal), valeur };
    });
    const cles = parties.map((p) => p.cle).join('&');
    const formes = ['liste', 'liste&retirer', 'faute&liste', 'faute&liste&retirer', 'reponses'];
    if (!formes.includes(cles) || parties.some((p) => p.valeur === null)) {
        return { erreur: 'Ce lien ne décrit pas un cas. Il attend liste= et retirer=, ou reponses=.' };
    }
    const cas = {};
    for (const { cle, valeur } of parties) {
        if (cle === 'faute') {
            if (!FAUTES.includes(valeur)) {
                return { erreur: `Dans le lien, faute, ${cite(valeur)} n’est pas une des fautes connues.` };
            }
            cas.faute = valeur;
            continue;
        }
        const lu = lireValeurs(valeur);
        if (lu.erreur !== undefined) {
            return { erreur: `Dans le lien, ${cle}, ${lu.erreur.charAt(0).toLowerCase()}${lu.erreur.slice(1)}` };
        }
        cas[cle] = lu.valeurs;
    }
    return cas;
}

export function lienDuCas(cas) {
    if (cas.reponses !== undefined) {
        return `#reponses=${cas.reponses.join(',')}`;
    }
    const retirer = cas.retirer?.length > 0 ? `&retirer=${cas.retirer.join(',')}` : '';
    const faute = cas.faute === undefined || cas.faute === null ? '' : `faute=${cas.faute}&`;
    return `#${faute}liste=${cas.liste.join(',')}${retirer}`;
}

// The list entry of the module, in an instance of its own that runs no main. What each call
// prints is gathered and given back with its result. A call that a mistake makes fail (the
// module stops on an access out of its memory) or print without end (past SORTIE_MAX bytes,
// a walk that goes round) gives back an `erreur` instead: the instance is then not to be used
// again.
// code and importations are as for programme.mjs's optionsDuModule: the module's code
// (bytes, or a compiled module, or a promise of either), and what it imports besides Emscripten's own (the traced twin's).
const SORTIE_MAX = 1 << 16;

export async function creerLabo(creerModule, { code, importations } = {}) {
    let sortie = [];
    let ecrits = 0;
    let echouer;
    const echec = new Promise((_, rejeter) => {
        echouer = rejeter;
    });
    const options = optionsDuModule({
        lire: () => new Promise(() => {}),
        ecrire: (fd, octets) => {
            if (fd === 1) {
                ecrits += octets.length;
                if (ecrits > SORTIE_MAX) {
                    throw new RangeError(`plus de ${SORTIE_MAX} octets affichés`);
                }
                sortie.push(octets.slice());
            }
        },
        code,
        importations,
        echec: echouer,
    });
    const module = await Promise.race([creerModule(options), echec]);
    const decodeur = new TextDecoder('latin1');
    const appeler = (fonction) => {
        sortie = [];
        ecrits = 0;
        let resultat = 0;
        let erreur;
        try {
            resultat = fonction();
        } catch (raison) {
            erreur = String(raison?.message ?? raison);
        }
        const texte = sortie.map((octets) => decodeur.decode(octets, { stream: true })).join('') + decodeur.decode();
        return { resultat, sortie: texte, erreur };
    };
    return {
        code(faute) {
            const n = faute === null ? 0 : FAUTES.indexOf(faute) + 1;
            return module._labo_code(n) === n;
        },
        construire(valeurs) {
            const { resultat, sortie: texte } = appeler(() => {
                valeurs.forEach((v, i) => module._labo_valeur(i, v));
                return module._labo_construire(valeurs.length);
            });
            return { construite: resultat === 1, sortie: texte };
        },
        retirer(x) {
            const { resultat, sortie: texte, erreur } = appeler(() => module._labo_retirer(x));
            return { retire: resultat === 1, sortie: texte, erreur };
        },
        vider() {
            module._labo_vider();
        },
    };
}
