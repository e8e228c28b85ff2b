// The proof of the step view and of the drawings, for one dialogue: the steps read from the
// traced twin's memory accesses (memoire.mjs) must be the page's replay (site/pas.mjs),
// answer by answer: the elements visited, the stop and its reason, each rewrite in order with
// its old and new value, and the block released; each list that afficher read the one
// printed; after each store to a field of a block or to tete, the memory the state that the
// step view draws at that step; after each answer, the links in memory, both ways, the state
// that the main drawing draws (site/tas.mjs).
//
//   const reponses = prouver({ nom, sortie, evenements, sites });   // the answers compared
//
// sortie is what the program printed, evenements and sites the twin's trace of that run.
// Fails, by assert, naming the dialogue and the answer.
import assert from 'node:assert/strict';
import { creerLecteur } from '../site/evenements.mjs';
import { rejouer } from '../site/pas.mjs';
import { etatApres, memoireApres } from '../site/tas.mjs';
import { lirePas, selonLeRejeu } from './memoire.mjs';

// The blocks that the program still holds, with tete: what memory shows of a state, whose p
// is in a register, and what the drawings link.
const vivants = (etat) => ({ tete: etat.tete, blocs: etat.blocs.filter((b) => !b.libere).map(({ bloc, val, precedent, suivant }) => ({ bloc, val, precedent, suivant })) });

export function prouver({ nom, sortie, evenements, sites }) {
    // What the program printed: the lists shown, and each answer's message.
    const listes = [];
    const messages = [];
    creerLecteur((e) => (e.type === 'liste' ? listes.push(e.valeurs) : e.type !== 'fin' && messages.push(e))).recevoir(sortie);
    const lu = lirePas(evenements, sites);
    assert.deepEqual(lu.listes, listes, `${nom}: afficher read other lists than it printed`);
    assert.equal(lu.removals.length, messages.length, `${nom}: one removal for each answer`);
    // The memory as the page tracks it, answer after answer: the blocks of the list and their
    // ranks.
    let memoire = memoireApres(null, null, listes[0]);
    for (const [k, message] of messages.entries()) {
        const rejeu = rejouer(listes[k], message.valeur, memoire.numeros);
        const attendu = selonLeRejeu(rejeu.pas);
        const { etats, apres, ...lus } = lu.removals[k];
        const qui = `${nom}, answer ${k + 1} (${message.valeur})`;
        assert.deepEqual(lus, attendu, `${qui}: the memory and the replay differ`);
        assert.equal(lus.libere, message.type === 'reussie' ? message.valeur : null, `${nom}: the block released`);
        // After each store to a field or to tete, the memory is the state that the step view
        // draws at the step that makes it.
        const ecritures = rejeu.pas.filter((pas) => pas.reecrit !== undefined);
        assert.equal(etats.length, ecritures.length, `${qui}: one store for each pointer rewritten`);
        for (const [i, pas] of ecritures.entries()) {
            assert.deepEqual(vivants(pas.etat), vivants(etats[i]), `${qui}, after the store of ${pas.forme}: the memory and the step's drawing differ`);
        }
        // Once the answer is done, the blocks of the list are linked in memory, both ways, as
        // the main drawing draws them.
        memoire = memoireApres(memoire, message, listes[k + 1]);
        assert.deepEqual(vivants(etatApres(memoire)), vivants(apres), `${qui}: the memory and the drawing after the answer differ`);
    }
    return messages.length;
}
