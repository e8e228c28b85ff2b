// The program's runs on the page: each one a fresh instance of the module, from the start, in
// the console; its end, its interrupt and Relancer; what the status line says of it.
//
//   const runs = creerExecutions({ creerModule, compiler, console_, statut, boutons, journal, champ, tactile, auDepart });
//   runs.lancer();          // a new run; the one going, if any, is given up
//   runs.interrompre();     // the console's Ctrl-C: the run of the moment ends, status 130
//   runs.auRepos();         // Enter once the run has ended: a new one
//   runs.attend(oui);       // the console: the program waits for an answer, or works
//   runs.fermeture();       // the closing text is on screen: the last read is the next one
//
// auDepart() empties the page's views for a new run and gives back what reads its standard
// output, text as it comes. Only the run of the moment, until it is over, reads and writes: a
// run given up by a later one, even one still starting, or interrupted, reaches nothing, and
// its reads wait for ever.
import { executer } from './programme.mjs';

export function creerExecutions({ creerModule, compiler, console_, statut, boutons, journal, champ, tactile, auDepart }) {
    let interrompre = () => {};
    let termine = false;
    let fermeture = false;
    let execution = 0;

    // Fin and Interrompre act only on a run; a button that stops acting while it has the
    // focus hands it to Relancer, never to the page.
    const boutonsDuProgramme = (actifs) => {
        const avaitLeFocus = [boutons.fin, boutons.interrompre].includes(document.activeElement);
        boutons.fin.disabled = !actifs;
        boutons.interrompre.disabled = !actifs;
        journal.classList.toggle('fini', !actifs);
        if (avaitLeFocus && !actifs) {
            boutons.relancer.focus();
        }
    };

    const finir = (message) => {
        termine = true;
        statut.annoncer();
        interrompre = () => {};
        const restees = console_.arreter();
        boutonsDuProgramme(false);
        const lien = restees === 0 ? '' : restees === 1
            ? ' Une réponse du lien est restée sans lecture.'
            : ` ${restees} réponses du lien sont restées sans lecture.`;
        statut.dire(`${message}${lien} Entrée, ou le bouton Relancer, le relance depuis le début.`);
    };

    async function lancer() {
        const numero = ++execution;
        interrompre(); // a run still going is given up
        termine = false;
        fermeture = false;
        statut.taire();
        const surSortie = auDepart();
        const decodeur = new TextDecoder();
        console_.demarrer();
        boutonsDuProgramme(true);
        // A new run is seen from its start: the transcript's top, where its banner comes, in
        // view, wherever the page had been scrolled to (to reach Relancer, say).
        if (numero > 1) {
            journal.scrollTop = 0;
            journal.scrollIntoView({ block: 'nearest' });
        }
        statut.dire('Le programme démarre.', true);
        const interruption = new Promise((resoudre) => {
            interrompre = () => resoudre('interrompu');
        });
        const enCours = () => numero === execution && console_.enService();
        const fin = executer(creerModule, {
            code: compiler(),
            lire: (taille) => (enCours() ? console_.lire(taille) : new Promise(() => {})),
            ecrire: (fd, octets) => {
                if (!enCours()) {
                    return;
                }
                console_.ecrire(octets);
                if (fd === 1) {
                    surSortie(decodeur.decode(octets, { stream: true }));
                }
            },
        });
        if (!tactile || document.activeElement === champ) {
            champ.focus({ preventScroll: true });
        }
        try {
            const statutDeSortie = await Promise.race([fin, interruption]);
            if (numero !== execution) {
                return;
            }
            if (statutDeSortie === 'interrompu') {
                // As a shell reports a program ended by the console's interrupt (SIGINT).
                finir('Le programme a été interrompu, code de sortie 130.');
            } else {
                finir(`Le programme est terminé, code de sortie ${statutDeSortie}.`);
            }
        } catch (erreur) {
            if (numero === execution) {
                finir(`Le programme s’est arrêté sur une erreur : ${erreur}.`);
            }
        }
    }

    return {
        lancer,
        interrompre: () => interrompre(),
        auRepos() {
            if (termine) {
                lancer();
            }
        },
        attend(oui) {
            if (termine) {
                return;
            }
            if (!oui) {
                statut.dire('Le programme travaille.', true);
            } else if (fermeture) {
                statut.dire('La liste est vide ou la lecture est finie. Le programme a affiché son texte de fin et attend une dernière réponse, qu’il ne lit pas. Un nombre ou un mot puis Entrée, ou le bouton Fin de l’entrée, le termine.');
            } else {
                statut.dire('Le programme attend votre réponse.');
            }
            // From the run's first wait on, the status line is announced.
            if (oui) {
                statut.annoncer();
            }
        },
        fermeture() {
            fermeture = true;
        },
    };
}
