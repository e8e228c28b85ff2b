// The classic mistakes in Votre liste: what the page says of each, and each removal that a
// compiled mistake made, replayed on the memory before it (pas.mjs's rejouerLeCode) and
// checked against what it printed, as far as memory is defined.
//
//   const r = retraitFautif(etat, 7, 'sans-precedent', sortie);
//   r = { rejeu, etat, raison }   // the replay, the memory after it (p gone), and why the step
//                                 // view cannot show it: '' where it can
//   legendeDeLaFaute(7, 'sans-precedent', r.rejeu)   // the caption under the drawing
//   remarqueDeLaFaute(r.rejeu)                      // what natively would happen, or ''
import { creerLecteur } from './evenements.mjs';
import { rejouerLeCode } from './pas.mjs';
import { atteignables, blocDe, nomDuBloc } from './tas.mjs';

// What each mistake leaves out, and what to look at, beside the choice of the code.
export const EXPLICATIONS = {
    'sans-precedent': 'Le precedent du bloc suivant n’est pas réécrit. Lisez la liste à l’envers, elle mène au bloc rendu ; puis retirez ce suivant.',
    'sans-suivant': 'Le suivant du bloc d’avant n’est pas réécrit. afficher suit alors ce lien jusqu’au bloc rendu.',
    'sans-tete': 'tete n’avance pas quand le premier bloc part. Retirez le premier, tete pointe alors sur un bloc rendu.',
    'free-avant': 'free(p) vient avant que les liens soient réécrits, qui lisent alors p. Regardez le pas qui suit free.',
    'sans-free': 'Le bloc retiré n’est jamais rendu. La liste s’affiche bien, mais plus rien ne mène au bloc, la mémoire fuit.',
    'sans-test-null': 'p->suivant->precedent est écrit sans tester p->suivant. Retirez le dernier, l’écriture tombe à l’adresse 0 plus 4.',
};

// What the compiled code printed for one removal: its message and the values that afficher
// printed after it.
function lireLaSortie(sortie) {
    let message = null;
    let valeurs = null;
    creerLecteur((e) => {
        if (e.type === 'liste') {
            valeurs = e.valeurs;
        } else if (e.type !== 'fin') {
            message = e;
        }
    }).recevoir(`${sortie}\n`);
    return { message, valeurs };
}

// The removal of x by the mistake `faute` from the memory `depart`, replayed, and checked
// against `sortie`, what the compiled mistake printed for it: its message, where the replay
// gets as far as the message, and the values that afficher printed, as far as the replay
// says they are defined. A replay that strays from what was printed is not shown.
export function retraitFautif(depart, x, faute, sortie) {
    const rejeu = rejouerLeCode(depart, x, faute);
    const etat = { ...rejeu.etat, p: undefined };
    const { message, valeurs } = lireLaSortie(sortie);
    // The message comes once the removal is done: the replay knows it where it stopped in
    // afficher's walk, or nowhere.
    const auMessage = rejeu.inconnu === null || rejeu.pas[rejeu.inconnu.pas].code.startsWith('ecrire(');
    const messageJuste = !auMessage || message?.type === (rejeu.trouve ? 'reussie' : 'absente');
    const lus = valeurs ?? [];
    const affichageJuste = rejeu.inconnu === null ? lus.join() === rejeu.affiche.join() : rejeu.affiche.every((v, i) => lus[i] === v);
    const raison = messageJuste && affichageJuste
        ? ''
        : `Le pas à pas ne peut pas montrer le retrait de ${x}. Ce que le code ${faute} a affiché ne suit pas le modèle de la mémoire.`;
    return { rejeu, etat, raison };
}

const ACCES = {
    'lecture-rendue': 'lecture d’un bloc rendu',
    'ecriture-rendue': 'écriture dans un bloc rendu',
    'ecriture-nulle': 'écriture à l’adresse 0 plus 4',
};

// The caption of the memory after a mistake's removal: what became of the value, the first
// access out of the list's memory and its step, the links that dangle, the blocks lost.
export function legendeDeLaFaute(x, faute, rejeu) {
    const { etat } = rejeu;
    const phrases = [rejeu.trouve ? `${x} est retiré par le code ${faute}.` : `${x} n’est pas retiré par le code ${faute}.`];
    const acces = rejeu.pas.findIndex((p) => ACCES[p.forme.split(' ')[0]] !== undefined);
    if (acces >= 0) {
        phrases.push(`Au pas ${acces + 1}, ${ACCES[rejeu.pas[acces].forme.split(' ')[0]]}.`);
    }
    const rendu = (n) => n !== null && n !== undefined && blocDe(etat, n)?.libere;
    const pendants = [
        rendu(etat.tete) && `tete pointe sur le bloc rendu ${nomDuBloc(etat.tete)}`,
        ...etat.blocs.filter((b) => !b.libere).flatMap((b) => ['precedent', 'suivant']
            .filter((champ) => rendu(b[champ]))
            .map((champ) => `${champ} de ${nomDuBloc(b.bloc)} pointe sur le bloc rendu ${nomDuBloc(b[champ])}`)),
    ].filter(Boolean);
    if (pendants.length > 0) {
        phrases.push(`Liens pendants, ${pendants.join(', ')}.`);
    }
    const atteints = atteignables({ ...etat, p: undefined });
    const perdus = etat.blocs.filter((b) => !b.libere && !atteints.has(b.bloc)).map((b) => nomDuBloc(b.bloc));
    if (perdus.length > 0) {
        phrases.push(`${perdus.length === 1 ? `Le bloc ${perdus[0]} est perdu` : `Les blocs ${perdus.join(', ')} sont perdus`}, la mémoire fuit.`);
    }
    if (rejeu.inconnu !== null) {
        phrases.push('La mémoire n’est plus définie, le modèle s’arrête là.');
    }
    return phrases.join(' ');
}

// What the native program would do, where the module went past what C++ defines.
export function remarqueDeLaFaute(rejeu) {
    const acces = rejeu.pas.findIndex((p) => ACCES[p.forme.split(' ')[0]] !== undefined);
    if (acces >= 0) {
        return `Après le pas ${acces + 1}, ce que le module a affiché n’est pas défini en C++. Le programme natif compilé avec les sanitizers s’arrête à ce pas, sur son rapport.`;
    }
    const atteints = atteignables({ ...rejeu.etat, p: undefined });
    if (rejeu.etat.blocs.some((b) => !b.libere && !atteints.has(b.bloc))) {
        return 'Ce que le module a affiché est défini. Le programme natif compilé avec les sanitizers signale la fuite à sa sortie.';
    }
    return '';
}
