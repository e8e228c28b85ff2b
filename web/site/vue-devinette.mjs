// "Deviner avant de voir", the step view's guessing mode: a toggle button, and while it is on,
// a question before each step not yet played, whose choices are buttons in a group named
// "Votre prévision". One try per step; the verdict, then the step. A jump over steps not yet
// played (Tout jouer, End) ends the guessing for the rest of that removal.
//
//   const devinette = creerDevinette({ zone, question, questionDite, choix, verdict, bouton });
//   devinette.recommencer(ordre);       // a new removal, its blocks' ranks in their places
//   devinette.aDemander(i, courant, pas);   // whether the move from `courant` to step i,
//                                        // `pas`, asks first
//   devinette.demander(pas, ordre, (v) => ...);   // asks, the first choice focused; v the
//                                        // verdict, { texte, dit }, once answered, when the
//                                        // step is to play
//   devinette.jouer(i);                 // step i is shown: it has been played
//   devinette.sauter();                 // a jump over steps not yet played
//   devinette.annuler();                // a move that asks nothing: no question, no verdict
//   devinette.bilan();                  // at the last step, how many steps asked were right
//
// The zone keeps one height through a removal, that of its longest question, so that nothing
// under it moves from step to step. The choices take the focus when they come, the first
// described by the question in words, so that a screen reader says the question with the
// focus, in one utterance; the caller gives the focus back once answered. The arrow keys move
// between them, as Tab does.
import { questionDuPas, verdict as verdictDe } from './devinette.mjs';

export function creerDevinette({ zone, question, questionDite, choix, verdict, bouton }) {
    let actif = false;
    let enCours = null; // the question that waits for its answer, and what to do with it
    let compte = { joue: -1, poses: 0, justes: 0, fini: false };
    let dernierVerdict = ''; // shown until the next move

    const boutonDe = (c, faire) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = c.texte;
        // Its name is what it shows, so that it can be said and named by voice as seen.
        b.dataset.choix = c.cle;
        b.addEventListener('click', () => faire(c.cle));
        return b;
    };

    // The height of the longest question of this removal, its choices the blocks and null,
    // measured unseen, kept as the zone's least height.
    const reserver = (ordre) => {
        zone.style.minHeight = '';
        if (!actif) {
            return;
        }
        const { choix: tous } = questionDuPas({ forme: 'visite', etat: { p: null } }, ordre);
        const ancien = [question.textContent, verdict.textContent, [...choix.childNodes]];
        question.textContent = 'Sur quel bloc p va-t-il ?';
        verdict.textContent = 'Non, c’est null.';
        choix.replaceChildren(...tous.map((c) => boutonDe(c, () => {})));
        zone.style.visibility = 'hidden';
        zone.style.minHeight = `${zone.getBoundingClientRect().height}px`;
        zone.style.visibility = '';
        [question.textContent, verdict.textContent] = ancien;
        choix.replaceChildren(...ancien[2]);
    };
    let ordreCourant = [];

    bouton.addEventListener('click', () => {
        actif = !actif;
        bouton.setAttribute('aria-pressed', String(actif));
        zone.hidden = !actif;
        if (!actif) {
            annuler();
        }
        reserver(ordreCourant);
    });
    addEventListener('resize', () => reserver(ordreCourant));

    // A move that asks nothing: the question left unanswered, or the last verdict, goes.
    const annuler = () => {
        enCours = null;
        choix.replaceChildren();
        question.textContent = '';
        verdict.textContent = '';
        dernierVerdict = '';
    };

    // Between the choices, the arrow keys move the focus, as Tab does.
    choix.addEventListener('keydown', (evenement) => {
        const boutons = [...choix.querySelectorAll('button')];
        const ici = boutons.indexOf(document.activeElement);
        const pas = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[evenement.key];
        if (ici >= 0 && pas !== undefined) {
            evenement.preventDefault();
            boutons[(ici + pas + boutons.length) % boutons.length].focus();
        }
    });

    return {
        recommencer(ordre) {
            ordreCourant = ordre;
            compte = { joue: -1, poses: 0, justes: 0, fini: false };
            annuler();
            reserver(ordre);
        },
        aDemander: (i, courant, pas) => actif && !compte.fini && enCours === null && i === courant + 1 && i > compte.joue
            && questionDuPas(pas, ordreCourant) !== null,
        enAttente: () => enCours !== null,
        demander(pas, ordre, apres) {
            const q = questionDuPas(pas, ordre);
            enCours = { q, apres };
            question.textContent = q.texte;
            verdict.textContent = '';
            choix.replaceChildren(...q.choix.map((c) => boutonDe(c, (cle) => {
                if (enCours?.q !== q) {
                    return;
                }
                const v = verdictDe(q, cle);
                compte.poses += 1;
                compte.justes += cle === q.juste ? 1 : 0;
                enCours = null;
                choix.replaceChildren();
                dernierVerdict = v.texte;
                verdict.textContent = v.texte;
                apres(v);
            })));
            questionDite.textContent = q.dit ?? q.texte;
            const premier = choix.querySelector('button');
            premier.setAttribute('aria-describedby', questionDite.id);
            premier.focus({ preventScroll: true });
        },
        jouer(i) {
            compte.joue = Math.max(compte.joue, i);
        },
        sauter() {
            if (actif) {
                compte.fini = true;
                annuler();
            }
        },
        annuler,
        // At the last step: "Sur 5 pas demandés, 3 devinés juste.", after the verdict; what
        // it adds, or '' where nothing was asked.
        bilan() {
            if (!actif || compte.poses === 0) {
                return '';
            }
            const { poses, justes } = compte;
            const texte = `Sur ${poses} ${poses > 1 ? 'pas demandés' : 'pas demandé'}, ${justes} ${justes > 1 ? 'devinés' : 'deviné'} juste.`;
            verdict.textContent = [dernierVerdict, texte].filter((t) => t !== '').join(' ');
            return texte;
        },
    };
}
