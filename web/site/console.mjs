// The program's console, made of the page's own elements: a transcript and, at its end, the
// line being typed in a real text field. It does what a terminal driver does in its canonical
// mode, and leaves the editing of the line to the field, so that every way text reaches it
// (keys, a soft keyboard, dictation, an input method, paste) counts, and exactly once.
//
//   const console_ = creerConsole({ journal, sortie, lu, champ, interrompre, auRepos, attend, enVue });
//   console_.garderEnVue(() => { etat.textContent = '…'; });
//   console_.demarrer();                    // a new run: an empty transcript, nothing typed
//   const octets = await console_.lire(n);  // what the program reads
//   console_.ecrire(octets);                // what the program writes
//   console_.taper('7\n3\n');              // text handed over as if typed (a shared link's)
//   console_.finDeLEntree();                // Ctrl-D: the line without "\n"; alone, the end
//   console_.interrompre();                 // Ctrl-C: ^C, and interrompre() is called
//   console_.arreter();                     // the run is over: nothing more reaches it, and
//                                           // what was typed and not read is dropped
//
// sortie is the transcript as it is seen, whose text is exactly what the program wrote and
// what was handed over to it; champ is the text field, a <textarea> right after it, on its
// last line; journal, which holds them both, is the box that scrolls. lu is the same text
// for screen readers (role="log"), apart from the field: each frame's output is added to it
// as an element of its own, a block, so that a screen reader hears each output once, as new,
// and the field is not announced again when the text next to it changes. The transcript as
// seen is hidden from them, as the log is from the eyes.
//
// Enter hands over the field's text with "\n", which stays in the transcript. Lines handed
// over before the program reads them wait, in order. auRepos(touche) hears Enter once the run
// is over; attend(oui) says whether the program now waits for a line that has not come.
// enVue, the field by default, is kept in view after each output while the field has the
// focus and was in the view: an element under the field, such as a status line, brings the
// field with it, and a learner who has scrolled away from the field stays where they are.
// garderEnVue(changer) does the same for a change of the page's own, made by `changer`.

// A block of the transcript is closed once it holds this much text, at the end of its line,
// and what follows goes to a new block: a long dialogue is then not laid out again whole at
// every answer, and the blocks out of view are not laid out at all.
const BLOC = 8192;
// A read served at once, within the task that asked, while the task is younger than this;
// after it, the next read waits for a task of its own, so that the page stays responsive to
// the keys and buttons while it answers a flood of pasted lines.
const TRANCHE_MS = 8;
// How long after an output its state follows it.
const APRES_LA_SORTIE_MS = 300;

const nouveauBloc = () => {
    const bloc = document.createElement('div');
    bloc.className = 'bloc';
    return bloc;
};

// Adds `texte` to `bloc` as an element of its own.
const ajouter = (bloc, texte) => {
    const morceau = document.createElement('span');
    morceau.textContent = texte;
    bloc.append(morceau);
};

export function creerConsole({ journal, sortie, lu, champ, interrompre, auRepos = () => {}, attend = () => {}, enVue = champ }) {
    const encodeur = new TextEncoder();
    let decodeur = new TextDecoder();
    let remis = []; // handed over and not read yet, as byte arrays; [] once all is read
    let attente = null; // the read that waits for a line
    let enService = false;
    let enAttente = false;
    let aEcrire = ''; // what is to be added to the transcript at the next frame
    let prevu = false;
    let debutTranche = performance.now();
    let generation = 0; // the run that a read belongs to

    // Adds the text that waits to the transcript's last block, and shows the transcript's end.
    // Done at most once per frame, whatever the program wrote in between. A block that holds
    // BLOC bytes or more is closed at the end of its line, which may come in this text: what
    // follows goes to a new block. Nothing already in the transcript moves.
    let longueurBloc = 0;
    let aLaLigne = true; // the transcript ends with a line break
    // Measured before the change, which may move the field out of the view: the field is
    // followed where it was seen.
    const champVu = () => {
        const boite = champ.getBoundingClientRect();
        return boite.bottom > 0 && boite.top < innerHeight && boite.right > 0 && boite.left < innerWidth;
    };
    const garderEnVue = (changer) => {
        const suivre = document.activeElement === champ && champVu();
        changer();
        if (suivre) {
            enVue.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        }
    };
    const montrer = () => {
        prevu = false;
        if (aEcrire.length === 0) {
            return;
        }
        garderEnVue(montrerLeTexte);
    };
    const montrerLeTexte = () => {
        let texte = aEcrire;
        aEcrire = '';
        const annonce = document.createElement('div');
        annonce.textContent = texte;
        lu.append(annonce);
        let bloc = sortie.lastElementChild;
        const coupe = aLaLigne ? 0 : texte.indexOf('\n') + 1;
        if (bloc !== null && longueurBloc >= BLOC && (aLaLigne || coupe > 0)) {
            if (coupe > 0) {
                ajouter(bloc, texte.slice(0, coupe));
            }
            texte = texte.slice(coupe);
            bloc = null;
        }
        aLaLigne = annonce.textContent.endsWith('\n');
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
    const afficher = (texte) => {
        aEcrire += texte;
        if (!prevu) {
            prevu = true;
            requestAnimationFrame(montrer);
        }
    };

    // Said once the output that came before it is in the log, and some time after it, so that
    // a screen reader hears the program's text first, then the state: a browser gathers the
    // changes that it sends to the screen reader in batches of its own, and, even a frame
    // later, one batch may still hold both. Only the latest state is ever shown.
    let signal = 0;
    const signalerAttente = (oui) => {
        if (oui !== enAttente) {
            enAttente = oui;
            const numero = ++signal;
            if (prevu) {
                requestAnimationFrame(() => setTimeout(() => numero === signal && attend(oui), APRES_LA_SORTIE_MS));
            } else {
                attend(oui);
            }
        }
    };

    const servir = () => {
        if (attente === null || remis.length === 0) {
            return;
        }
        const { taille, resoudre } = attente;
        attente = null;
        signalerAttente(false);
        const premier = remis[0];
        if (premier.length <= taille) {
            remis.shift();
            resoudre(premier);
        } else {
            remis[0] = premier.subarray(taille);
            resoudre(premier.subarray(0, taille));
        }
    };

    // Hands `texte` over to the program, as typed; it stays in the transcript.
    const remettre = (texte) => {
        if (!enService) {
            return;
        }
        afficher(texte);
        remis.push(encodeur.encode(texte));
        servir();
    };

    const viderChamp = () => {
        champ.value = '';
        ajusterChamp();
    };
    const ajusterChamp = () => {
        champ.style.width = `${Math.max(4, [...champ.value].length + 2)}ch`;
    };

    const envoyerLigne = () => {
        if (!enService) {
            viderChamp();
            auRepos('Enter');
            return;
        }
        const ligne = champ.value;
        viderChamp();
        remettre(`${ligne}\n`);
    };

    const finDeLEntree = () => {
        const ligne = champ.value;
        viderChamp();
        if (enService) {
            // On a line with text, the text goes without a line break; alone, it is the end.
            remettre(ligne);
        }
    };

    // The run is over: what was handed over and not read is dropped, and no read waiting or
    // to come is ever answered.
    const cloturer = () => {
        enService = false;
        remis = [];
        attente = null;
        generation += 1;
        signalerAttente(false);
    };

    const couper = () => {
        if (!enService) {
            return;
        }
        viderChamp();
        afficher('^C');
        cloturer();
        interrompre();
    };

    champ.addEventListener('keydown', (evenement) => {
        // What an input method does with a key is its own: an Enter that confirms a
        // composition is not the end of the line.
        if (evenement.isComposing || evenement.keyCode === 229) {
            return;
        }
        const ctrl = evenement.ctrlKey && !evenement.altKey && !evenement.metaKey;
        const touche = evenement.key.toLowerCase();
        if (evenement.key === 'Enter') {
            evenement.preventDefault();
            envoyerLigne();
        } else if (ctrl && touche === 'd') {
            evenement.preventDefault();
            finDeLEntree();
        } else if (ctrl && touche === 'u') {
            evenement.preventDefault();
            viderChamp();
        } else if (ctrl && touche === 'c' && champ.selectionStart === champ.selectionEnd &&
                   String(document.getSelection()).length === 0) {
            // With text selected, in the field or in the transcript, Ctrl-C copies it, as
            // terminals with a selection do.
            evenement.preventDefault();
            couper();
        }
    });

    // A line break that comes without a key (a soft keyboard's Enter, an input method's) ends
    // the line as Enter does, whatever the caret's place.
    champ.addEventListener('beforeinput', (evenement) => {
        if (evenement.inputType === 'insertLineBreak' || evenement.inputType === 'insertParagraph') {
            evenement.preventDefault();
            envoyerLigne();
        }
    });

    // Pasted lines are handed over as they come, however many, without the field holding them
    // all first.
    champ.addEventListener('paste', (evenement) => {
        const colle = evenement.clipboardData?.getData('text/plain').replace(/\r\n?/g, '\n') ?? '';
        if (colle.includes('\n')) {
            evenement.preventDefault();
            const { value, selectionStart, selectionEnd } = champ;
            remettreLesLignes(value.slice(0, selectionStart) + colle + value.slice(selectionEnd));
        }
    });

    // Text that brings line breaks with it (pasted lines, a line break that could not be
    // stopped) is handed over line by line; what follows the last break stays in the field.
    const remettreLesLignes = (texte) => {
        if (texte.includes('\n')) {
            const lignes = texte.split('\n');
            champ.value = lignes.pop();
            for (const ligne of lignes) {
                remettre(`${ligne}\n`);
            }
        }
        ajusterChamp();
    };
    champ.addEventListener('input', () => remettreLesLignes(champ.value));

    // A tap or a click on the transcript puts the focus in the field, which opens a phone's
    // keyboard; not while text of it is being selected, to be copied.
    journal.addEventListener('click', () => {
        if (String(document.getSelection()).length === 0) {
            champ.focus({ preventScroll: true });
        }
    });

    return {
        // Hands text over to the program as if it were typed: it shows in the transcript, and
        // its lines wait, in order, for the program to read them.
        taper(texte) {
            remettre(texte);
        },
        lire(taille) {
            // A read that can be served at once is, while the task that asked is young.
            if (remis.length > 0 && performance.now() - debutTranche < TRANCHE_MS) {
                return new Promise((resoudre) => {
                    attente = { taille, resoudre };
                    servir();
                });
            }
            const sienne = generation;
            return new Promise((resoudre) => {
                setTimeout(() => {
                    if (sienne !== generation) {
                        return; // a read of a run given up, which nothing answers
                    }
                    debutTranche = performance.now();
                    attente = { taille, resoudre };
                    if (remis.length === 0 && enService) {
                        signalerAttente(true);
                    }
                    servir();
                }, 0);
            });
        },
        ecrire(octets) {
            if (enService) {
                afficher(decodeur.decode(octets, { stream: true }));
            }
        },
        demarrer() {
            sortie.replaceChildren();
            lu.replaceChildren();
            longueurBloc = 0;
            aLaLigne = true;
            aEcrire = '';
            generation += 1;
            decodeur = new TextDecoder();
            remis = [];
            attente = null;
            enService = true;
            enAttente = false;
            debutTranche = performance.now();
            viderChamp();
        },
        arreter: cloturer,
        finDeLEntree,
        interrompre: couper,
        enService: () => enService,
        garderEnVue,
    };
}
