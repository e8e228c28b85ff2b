// The program's console, made of the page's own elements: a transcript and, at its end, the
// line being typed in a real text field. It does what a terminal driver does in its canonical
// mode, and leaves the editing of the line to the field, so that every way text reaches it
// (keys, a soft keyboard, dictation, an input method, paste) counts, and exactly once. This
// module is the field and its keys; saisie.mjs keeps what is handed over and read, and
// transcription.mjs the transcript, its copy and its announcements for screen readers.
//
//   const console_ = creerConsole({ journal, sortie, ecoute, annonceur, champ, interrompre, auRepos, attend, enVue });
//   console_.garderEnVue(() => { statut.textContent = '…'; });
//   console_.demarrer();                    // a new run: an empty transcript, nothing typed
//   const octets = await console_.lire(n);  // what the program reads
//   console_.ecrire(octets);                // what the program writes
//   console_.repondre(['7', '3']);          // a shared link's answers, one at each read
//   console_.finDeLEntree();                // Ctrl-D: the line without "\n"; alone, the end
//   console_.interrompre();                 // Ctrl-C: ^C, and interrompre() is called
//   console_.arreter();                     // the run is over: nothing more reaches it, and
//                                           // what was typed and not read is dropped; it
//                                           // gives how many of a link's answers were left
//
// sortie is the transcript as it is seen; champ is the text field, a <textarea> right after
// it, on its last line; journal, which holds them both, is the box that scrolls. ecoute is the
// same text for screen readers, apart from the field, so that the field is not announced again
// when the text next to it changes, and annonceur says it as it comes, but for a line typed
// key by key, which the keyboard's echo has said. The transcript as seen is hidden from them,
// as the log is from the eyes.
//
// Enter hands over the field's text with "\n", which stays in the transcript. Lines handed
// over before the program reads them wait, in order, as on a terminal. A link's answers wait
// instead each for the read that asks for one, and show after its prompt, as if each had been
// typed there; those left when the run ends are not shown. auRepos(touche) hears Enter once the run
// is over; attend(oui) says whether the program now waits for a line that has not come, once
// the output that came before it has been shown. enVue, the field by default, is kept in view
// after each output while the field has the focus and was in the view: an element under the
// field, such as a status line, brings the field with it, and a learner who has scrolled away
// from the field stays where they are. garderEnVue(changer) does the same for a change of the
// page's own, made by `changer`.
import { creerSaisie } from './saisie.mjs';
import { creerTranscription } from './transcription.mjs';

export function creerConsole({ journal, sortie, ecoute, annonceur, champ, interrompre, auRepos = () => {}, attend = () => {}, enVue = champ }) {
    const encodeur = new TextEncoder();
    let decodeur = new TextDecoder();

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
    const transcription = creerTranscription({ journal, sortie, ecoute, annonceur, garderEnVue });
    let aDonner = []; // a link's answers not given yet
    let attendUneLigne = false; // a read waits, and the output before it is on screen
    // The next of a link's answers, given to the read that waits, if one does.
    const donner = () => {
        if (!attendUneLigne || aDonner.length === 0 || !saisie.enService()) {
            return false;
        }
        attendUneLigne = false;
        remettre(`${aDonner.shift()}\n`);
        return true;
    };
    const saisie = creerSaisie({
        attend: (oui) => transcription.apresLaSortie(() => {
            attendUneLigne = oui;
            if (!donner()) {
                attend(oui);
            }
        }),
    });

    // Hands `texte` over to the program, as typed; it stays in the transcript. `dit` is false
    // for a line typed key by key, which the keyboard's echo has said.
    const remettre = (texte, dit = true) => {
        if (saisie.enService()) {
            transcription.afficher(texte, { dit });
            saisie.remettre(encodeur.encode(texte));
        }
    };

    const viderChamp = () => {
        champ.value = '';
        ajusterChamp();
    };
    const ajusterChamp = () => {
        champ.style.width = `${Math.max(4, [...champ.value].length + 2)}ch`;
    };

    const envoyerLigne = () => {
        if (!saisie.enService()) {
            viderChamp();
            auRepos('Enter');
            return;
        }
        const ligne = champ.value;
        viderChamp();
        remettre(`${ligne}\n`, false);
    };

    const finDeLEntree = () => {
        const ligne = champ.value;
        viderChamp();
        // On a line with text, the text goes without a line break; alone, it is the end.
        remettre(ligne, false);
    };

    const couper = () => {
        if (!saisie.enService()) {
            return;
        }
        viderChamp();
        transcription.afficher('^C');
        saisie.cloturer();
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
        // A shared link's answers: each waits for the read that asks for one, and shows after
        // its prompt.
        repondre(reponses) {
            aDonner.push(...reponses);
            donner();
        },
        lire: (taille) => saisie.lire(taille),
        ecrire(octets) {
            if (saisie.enService()) {
                transcription.afficher(decodeur.decode(octets, { stream: true }));
            }
        },
        demarrer() {
            transcription.vider();
            decodeur = new TextDecoder();
            saisie.demarrer();
            aDonner = [];
            attendUneLigne = false;
            viderChamp();
        },
        arreter() {
            saisie.cloturer();
            const restees = aDonner.length;
            aDonner = [];
            return restees;
        },
        finDeLEntree,
        interrompre: couper,
        enService: () => saisie.enService(),
        garderEnVue,
    };
}
