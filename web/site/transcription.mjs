// The console's transcript: what the program wrote and what was handed over to it, as it is
// seen (sortie) and, apart, for screen readers: whole in ecoute, plain text that browse mode
// reads back, and said as it comes through annonceur (annonceur.mjs), but for the lines that
// the keyboard's echo has said already. ecoute is no live region at all, not even one that is
// off: a screen reader that heard the same text from it first would take the announcer's for
// the same message again.
//
//   const transcription = creerTranscription({ journal, sortie, ecoute, annonceur, garderEnVue });
//   transcription.afficher(texte);      // added at the next frame, with whatever follows it
//   transcription.afficher(texte, { dit: false }); // the same, not said again: a typed line
//   transcription.apresLaSortie(faire); // faire() once what waits is shown, and a while after
//   transcription.vider();              // a new run: an empty transcript
//
// sortie holds exactly the text, in blocks: a block is closed once it holds BLOC characters,
// at the end of its line, and what follows goes to a new block, so that a long dialogue is not
// laid out again whole at every answer, and the blocks out of view are not laid out at all.
// Nothing already in it moves. ecoute gets each frame's text as an element of its own, a
// block, so that browse mode reads it by lines as a terminal shows them; annonceur says each
// frame's text once, but for what was typed key by key.
// journal, the box that scrolls, shows the transcript's end after each change, made through
// garderEnVue(changer), which keeps the field in view where it was seen.
import { uneFoisParImage } from './image.mjs';

const BLOC = 8192;
// How long after an output what follows it (the status it leads to) comes.
const APRES_LA_SORTIE_MS = 300;

// Adds `texte` to `bloc` as an element of its own.
const ajouter = (bloc, texte) => {
    const morceau = document.createElement('span');
    morceau.textContent = texte;
    bloc.append(morceau);
};

const nouveauBloc = () => {
    const bloc = document.createElement('div');
    bloc.className = 'bloc';
    return bloc;
};

export function creerTranscription({ journal, sortie, ecoute, annonceur, garderEnVue }) {
    let aEcrire = ''; // what is to be added at the next frame
    let aDire = ''; // of it, what is to be said
    let longueurBloc = 0;
    let aLaLigne = true; // the transcript ends with a line break

    const montrerLeTexte = () => {
        let texte = aEcrire;
        aEcrire = '';
        annonceur.dire(aDire);
        aDire = '';
        const copie = document.createElement('div');
        copie.textContent = texte;
        ecoute.append(copie);
        let bloc = sortie.lastElementChild;
        const coupe = aLaLigne ? 0 : texte.indexOf('\n') + 1;
        if (bloc !== null && longueurBloc >= BLOC && (aLaLigne || coupe > 0)) {
            if (coupe > 0) {
                ajouter(bloc, texte.slice(0, coupe));
            }
            texte = texte.slice(coupe);
            bloc = null;
        }
        aLaLigne = copie.textContent.endsWith('\n');
        if (texte.length > 0) {
            if (bloc === null) {
                bloc = nouveauBloc();
                sortie.append(bloc);
                longueurBloc = 0;
            }
            ajouter(bloc, texte);
            longueurBloc += texte.length;
        }
        journal.scrollTop = journal.scrollHeight;
    };
    const montrer = uneFoisParImage(() => {
        if (aEcrire.length > 0) {
            garderEnVue(montrerLeTexte);
        }
    });

    // Only the latest of the things to do after an output is ever done.
    let signal = 0;
    return {
        afficher(texte, { dit = true } = {}) {
            aEcrire += texte;
            if (dit) {
                aDire += texte;
            }
            montrer();
        },
        // A browser gathers the changes that it sends to a screen reader in batches of its
        // own, and, even a frame later, one batch may still hold the output and what follows
        // it: what follows comes some time after, so that the program's text is heard first.
        apresLaSortie(faire) {
            const numero = ++signal;
            if (montrer.prevu()) {
                requestAnimationFrame(() => setTimeout(() => numero === signal && faire(), APRES_LA_SORTIE_MS));
            } else {
                faire();
            }
        },
        vider() {
            sortie.replaceChildren();
            ecoute.replaceChildren();
            annonceur.vider();
            longueurBloc = 0;
            aLaLigne = true;
            aEcrire = '';
            aDire = '';
        },
    };
}
