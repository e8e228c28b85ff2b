// The step view: the removal that the program just made, played one step at a time, from the
// state before the answer. Each step shows the drawing with p on the element it holds, the
// comparison or the link just rewritten, and the line of src/list.cpp that does it; its
// sentence is read by screen readers as the step changes.
//
//   const vue = creerVuePas({ section, titre, liste, texte, annonce, lien, ligne, source, svg, resume, boutons,
//                             devinette, chargerDevinette, lireSource, bande });
//                                        // chargerDevinette(): the promise of vue-devinette.mjs's
//                                        // creerDevinette, which the page loads apart
//                                        // devinette: the guessing mode's elements (see
//                                        // vue-devinette.mjs) and verdictDit, what a control
//                                        // says after its name once a guess is answered;
//                                        // bande(): how much of the view's bottom the phone's
//                                        // band covers now, in px
//   vue.retrait(avant, message, apres, de);  // after an answer: the list before it,
//                                        // { valeurs, numeros }, the program's message, the list
//                                        // after, and whose answer it is: 'dialogue' or 'labo'
//   vue.faute({ depart, x, rejeu, ordre, faute }, raison);
//                                        // a removal in Votre liste by a classic mistake: the
//                                        // memory before it, its replay (or null, and why),
//                                        // the blocks' places and the mistake's name
//   vue.chargerLaDevinette();            // fetches the guessing mode's code, at idle
//   vue.vider(de);                       // nothing to show until the next answer, unless what
//                                        // is shown is another's (a run that starts again
//                                        // leaves Votre liste's last removal on screen)
//
// The steps are replayed by the rule of supprimerElement (pas.mjs) and shown only where they
// end as the program's output says; otherwise the view says that it cannot show that removal.
// A mistake's come replayed by its own rule, up to where memory is defined, and the code box
// then shows its source, its wrong line marked, and afficher after it.
// The title says whose removal it is: the dialogue's last answer, or one made in Votre liste,
// which brings the view to the learner. `ligne` repeats the line of the code that makes the
// step, near its sentence, where the code box is out of sight on a phone.
// They are the options of a listbox, the current one selected, its active descendant and
// aria-current="step", each with its machine-readable form in data-pas. Pas suivant, Pas
// précédent, Tout jouer, and the arrow keys, Home and End while the list has the focus, move
// between them. A screen reader takes the list's keys to the page, as a listbox's, and says
// the option that becomes active; a move made by a button or by Tout jouer is said through
// annonce, a live region, and a move by the list's keys only by the list, so that each step is
// said once.
// With "Deviner avant de voir" on, a move of one step to a step not yet played asks first, and
// moves once answered: the verdict is said with the step, by the live region where the focus
// goes back to Pas suivant, else as the description of what takes the focus (the list, or
// Pas précédent at the last step).
import { creerDessin, rangsQuiTiennent } from './dessin.mjs';
import { uneFoisParImage } from './image.mjs';
import { pasVerifies } from './pas.mjs';
import { enBlocs, enversEnMots } from './tas.mjs';

const TOUT_JOUER_MS = 700;
const EN_ATTENTE = 'Après chaque réponse, ses pas se rejouent ici.';

// What the view keeps above the drawing, in px: the sentence and the link line, two lines
// each on a phone, and the line of code. The drawing takes the rows that the rest of the view
// holds, one at least, around p: the sentence, the line and the block under p are seen
// together at every step, on a phone held sideways or with its keyboard open too.
const AU_DESSUS = 180;

// afficher, as the list unit's source holds it, under a line that says where it comes from.
function afficherDe(liste) {
    const lignes = liste.split('\n');
    const debut = lignes.findIndex((l) => l.startsWith('void afficher('));
    const fin = lignes.findIndex((l, i) => i > debut && l === '}');
    return ['// afficher, tel que src/list.cpp le définit', ...lignes.slice(debut, fin + 1)].join('\n');
}

export function creerVuePas({ section, titre, liste, texte, annonce, lien, ligne, source, svg, resume, boutons, devinette: { verdictDit, ...parties }, chargerDevinette, lireSource, bande = () => 0 }) {
    // The blocks keep their places through the steps: those of the list before the answer.
    // While the learner steps, the block under p is kept in view.
    let garderP = false;
    const dessin = creerDessin(svg, {
        observer: section,
        rangs: () => rangsQuiTiennent(innerHeight - AU_DESSUS, true),
        apresDessin: () => {
            const p = donnees?.rejeu.pas[courant]?.etat.p;
            const bloc = p === undefined || p === null ? null : svg.querySelector(`[data-bloc="${p}"]`);
            // The sentence and the drawing together where the view holds both, else the block
            // under p with its label above it and its lanes under it; on a phone, above the
            // band.
            if (garderP && bloc !== null) {
                const limite = innerHeight - bande();
                const tout = [texte.getBoundingClientRect().top, svg.getBoundingClientRect().bottom];
                const { top, bottom } = bloc.getBoundingClientRect();
                const [haut, bas] = tout[1] - tout[0] <= limite ? tout : [top - 70, bottom + 60];
                if (haut < 0) {
                    scrollBy(0, haut);
                } else if (bas > limite) {
                    scrollBy(0, Math.min(haut, bas - limite));
                }
            }
            garderP = false;
        },
    });
    addEventListener('resize', dessin.redessiner);
    let donnees = null; // { depart, x, rejeu, ordre }: the memory before, the blocks' places
    let de = null; // whose removal is shown, or was refused: 'dialogue' or 'labo'
    let courant = -1; // -1: the state before the answer
    let lignes = [];
    let elementsDesLignes = [];
    let minuterie = null;
    let revenu = false; // the state before the answer was reached by stepping back
    let aAnnoncer = false; // the move to show was made by a button or by Tout jouer
    let prefixe = ''; // what is said before the step: the verdict of its guess
    let direLePas = false; // the live region says the step, which the list does not
    let bilan = ''; // at the last step, how many of the steps asked were guessed right
    // The guessing mode's code comes apart from the page's start (chargerDevinette): fetched
    // once the page is idle (chargerLaDevinette), or at the toggle's first press, which it then
    // hears. Until it has come, nothing is asked; what it must know of the removal shown is
    // kept for it.
    let devinette = { aDemander: () => false, demander() {}, bilan: () => '', annuler() {}, sauter() {}, jouer() {}, recommencer() {} };
    let ordreVu = [];
    let joue = -1;
    let chargement = null;
    const presseeAvant = () => {
        chargerLaDevinette().then(() => parties.bouton.click(), () => {});
    };
    const chargerLaDevinette = () => {
        chargement ??= chargerDevinette().then((creerDevinette) => {
            parties.bouton.removeEventListener('click', presseeAvant);
            devinette = creerDevinette(parties);
            devinette.recommencer(ordreVu);
            devinette.jouer(joue);
        }, (erreur) => {
            chargement = null;
            throw erreur;
        });
        return chargement;
    };
    parties.bouton.addEventListener('click', presseeAvant);

    // The code shown: the list unit's, or a classic mistake's, with afficher from the list
    // unit after it, since a mistake's steps go on into afficher's walk. The line of a
    // mistake, marked "// faute" in its source, is marked in the box too.
    let sourceMontree;
    const montrerLaSource = (faute) => {
        if (faute === sourceMontree) {
            return;
        }
        sourceMontree = faute;
        const lue = faute === null
            ? lireSource()
            : Promise.all([lireSource(`${faute}.cpp`), lireSource()]).then(([texte, liste]) => `${texte.trimEnd()}\n\n${afficherDe(liste)}`);
        lue.then((code) => {
            if (faute !== sourceMontree) {
                return;
            }
            lignes = code.split('\n');
            elementsDesLignes = lignes.map((ligne, i) => {
                const element = document.createElement('span');
                element.className = ligne.includes('// faute :') ? 'ligne faute' : 'ligne';
                element.dataset.ligne = String(i + 1);
                element.textContent = `${String(i + 1).padStart(2, ' ')}  ${ligne}\n`;
                return element;
            });
        // The lines go in under one block, put in at once: a screen reader then gets one
        // change to the page at its load, not one per line, each of which it would weigh
        // before it speaks the field and the program's first output. A block, since browsers
        // leave a plain span out of what they tell screen readers, and its lines with it.
            const bloc = document.createElement('div');
            bloc.append(...elementsDesLignes);
            source.replaceChildren(bloc);
            marquerLaLigne(donnees?.rejeu.pas[courant]);
        }, () => {
            if (faute === sourceMontree) {
                lignes = [];
                elementsDesLignes = [];
                source.textContent = 'Le code de la liste n’a pas pu être lu.';
            }
        });
    };
    montrerLaSource(null);

    // The line of the source that makes a step: the one that holds its code. It is put in the
    // middle of the source's box, without moving the page; scrolled there before it is marked,
    // since WebKit leaves unpainted a line marked while out of view and then scrolled into it.
    const marquerLaLigne = (pas) => {
        const i = pas === undefined ? -1 : lignes.findIndex((l) => l.includes(pas.code));
        const courante = i < 0 ? undefined : elementsDesLignes[i];
        if (courante !== undefined) {
            source.scrollTop = courante.offsetTop - source.offsetTop - source.clientHeight / 2;
        }
        for (const element of elementsDesLignes) {
            element.classList.toggle('courante', element === courante);
        }
        // Broken at spaces only, never inside a token ("->" would read as a minus and a
        // greater-than).
        const mots = i < 0 ? [] : [String(i + 1), ...lignes[i].trim().split(' ')];
        ligne.replaceChildren(...mots.flatMap((mot, j) => {
            const bloc = document.createElement('span');
            bloc.textContent = mot;
            return j === 0 ? [bloc] : [j === 1 ? '  ' : ' ', bloc];
        }));
    };

    // Only what changes is written: a browser tells a screen reader of every write, even of a
    // value that a node already has.
    const poser = (element, nom, valeur) => {
        if (valeur === null) {
            element.removeAttribute(nom);
        } else if (element.getAttribute(nom) !== valeur) {
            element.setAttribute(nom, valeur);
        }
    };
    // The listbox's state, all of it, for the step `i` (-1: none): which option is selected
    // and current, and the list's active descendant.
    const focusItem = (i) => {
        for (const [j, item] of [...liste.children].entries()) {
            poser(item, 'aria-selected', String(j === i));
            poser(item, 'aria-current', j === i ? 'step' : null);
        }
        poser(liste, 'aria-activedescendant', i >= 0 ? liste.children[i].id : null);
    };

    // The step's sentence, and for a link rewritten its old value struck and its new one.
    const ecrireLePas = (pas) => {
        if (pas === undefined) {
            // Said only when the user comes back here: after each answer, the log speaks.
            texte.textContent = revenu ? `Avant la réponse ${donnees.x}, la liste telle que le programme l’a montrée.` : '';
            lien.replaceChildren();
        } else if (pas.champ !== undefined) {
            texte.textContent = pas.texte;
            const ancien = document.createElement('del');
            ancien.textContent = pas.ancien;
            const nouveau = document.createElement('ins');
            nouveau.textContent = pas.nouveau;
            lien.replaceChildren(`${pas.champ} : `, ancien, ' → ', nouveau);
        } else {
            texte.textContent = pas.texte;
            // At the last step, the list as the removal leaves it, read backwards.
            lien.replaceChildren(pas.envers ? `${enversEnMots(pas.etat)}.` : '');
        }
    };

    // Shows the current step, all of it in one frame: its drawing, sentence, line and place
    // in the list. A move by a button or by Tout jouer is said through the live region.
    const peindre = () => {
        if (donnees === null) {
            return;
        }
        const pas = donnees.rejeu.pas[courant];
        focusItem(courant);
        ecrireLePas(pas);
        marquerLaLigne(pas);
        if (aAnnoncer) {
            annonce.textContent = [prefixe, direLePas ? pas?.dit ?? texte.textContent : '', bilan].filter((t) => t !== '').join(' ');
            aAnnoncer = false;
            prefixe = '';
            bilan = '';
        }
        activerBoutons();
    };
    const montrerLePas = uneFoisParImage(peindre);
    const montrer = () => {
        const { depart, rejeu, ordre } = donnees;
        const pas = rejeu.pas[courant];
        dessin.montrer({
            etat: pas === undefined ? depart : pas.etat,
            ordre,
            reecrits: pas?.reecrits ?? [],
            marque: pas ?? {},
            avecP: true,
            // p's block, and the block of the link that the step follows or rewrites.
            autour: [pas?.etat.p, ...[pas?.reecrit, pas?.suivi].filter((de) => de !== undefined && de !== 'tete').map((de) => Number(de.split('.')[0]))],
        });
        montrerLePas();
    };

    // The buttons that can move from the current step. A button that stops acting while it
    // has the focus hands it to the steps, never to the page, the current step already active
    // in them, so that the list says that step as it takes the focus; without a scroll, which
    // would take the block under p out of view where the list is far below it. True when it
    // did.
    const activerBoutons = () => {
        const dernier = donnees === null ? -1 : donnees.rejeu.pas.length - 1;
        const avaitLeFocus = Object.values(boutons).find((b) => b === document.activeElement);
        boutons.precedent.disabled = donnees === null || courant < 0;
        boutons.suivant.disabled = courant >= dernier;
        boutons.tout.disabled = courant >= dernier;
        if (avaitLeFocus?.disabled && liste.children.length > 0) {
            focusItem(courant);
            liste.focus({ preventScroll: true });
            return true;
        }
        return false;
    };

    // A move to step `indice`. With the guessing mode on, a move of one step to a step not
    // yet played asks first, and moves once answered; any other move leaves a question
    // unanswered, and a jump over steps not yet played ends the guessing of this removal.
    const aller = (indice, parLaListe = false) => {
        if (donnees === null) {
            return;
        }
        const cible = Math.max(-1, Math.min(indice, donnees.rejeu.pas.length - 1));
        if (devinette.aDemander(cible, courant, donnees.rejeu.pas[cible])) {
            // Once answered, the focus goes back where the move was asked from: the list, or
            // Pas suivant.
            annonce.textContent = '';
            devinette.demander(donnees.rejeu.pas[cible], donnees.ordre, (v) => {
                const dernier = cible === donnees.rejeu.pas.length - 1;
                if (parLaListe) {
                    // The list says the step as it takes the focus back, and its verdict, the
                    // count at the end, as the step's description, which is empty but then: a
                    // live region that spoke as the focus moves would not be heard (Orca in
                    // Chromium drops it), and a description given later is not said.
                    verdictDit.textContent = [v.dit, dernier ? devinette.bilan() : ''].filter((t) => t !== '').join(' ');
                    deplacer(cible, true, true);
                    focusItem(courant);
                    liste.focus({ preventScroll: true });
                } else if (dernier) {
                    // At the last step Pas suivant stops acting: the focus goes to Pas
                    // précédent, which says the verdict, the step and the count as its
                    // description, the same, until the next move.
                    verdictDit.textContent = [v.dit, donnees.rejeu.pas[cible].dit, devinette.bilan()].filter((t) => t !== '').join(' ');
                    deplacer(cible, true, true);
                    boutons.precedent.focus({ preventScroll: true });
                } else {
                    // Back on Pas suivant; the live region says the verdict and the step.
                    prefixe = v.dit;
                    deplacer(cible, false);
                    boutons.suivant.focus({ preventScroll: true });
                }
            });
            return;
        }
        devinette.annuler();
        verdictDit.textContent = '';
        if (cible > courant + 1) {
            devinette.sauter();
        }
        deplacer(cible, parLaListe);
    };
    // `dit`: what the step's move says is said already, by a control's description.
    const deplacer = (indice, parLaListe, dit = false) => {
        courant = indice;
        joue = Math.max(joue, courant);
        devinette.jouer(courant);
        revenu = true;
        garderP = true;
        // The list says a step that its keys reach, or that it takes the focus on: the live
        // region then says nothing but a guess's verdict, and holds nothing old for browse
        // mode to find.
        const auxPas = activerBoutons();
        direLePas = !auxPas && !parLaListe;
        // The count at the end, said by the live region where the list does not say it.
        bilan = courant === donnees.rejeu.pas.length - 1 && !dit ? devinette.bilan() : '';
        aAnnoncer = direLePas || prefixe !== '' || bilan !== '';
        if (!aAnnoncer) {
            annonce.textContent = '';
        }
        montrer();
        // The list that has just taken the focus says this step: all of the step is
        // shown with it, at once, rather than at the next frame.
        if (auxPas) {
            dessin.maintenant();
            peindre();
        }
    };
    const arreter = () => {
        clearInterval(minuterie);
        minuterie = null;
    };

    // Nothing to show, and `raison` says why: no drawing, no steps to reach (the style sheet
    // hides them while empty), no line marked.
    const vider = (raison = EN_ATTENTE) => {
        arreter();
        donnees = null;
        courant = -1;
        aAnnoncer = false;
        liste.replaceChildren();
        focusItem(-1);
        annonce.textContent = '';
        dessin.montrer(null);
        marquerLaLigne(undefined);
        lien.replaceChildren();
        texte.textContent = '';
        resume.textContent = raison;
        for (const bouton of Object.values(boutons)) {
            bouton.disabled = true;
        }
    };

    const charger = (depart, x, rejeu, ordre, faute = null) => {
        arreter();
        montrerLaSource(faute);
        donnees = { depart, x, rejeu, ordre };
        courant = -1;
        verdictDit.textContent = '';
        revenu = false;
        aAnnoncer = false;
        annonce.textContent = '';
        liste.replaceChildren(...rejeu.pas.map((pas, i) => {
            const item = document.createElement('li');
            item.id = `pas-${i + 1}`;
            item.setAttribute('role', 'option');
            item.setAttribute('aria-selected', 'false');
            item.dataset.pas = pas.forme;
            // What a guess of this step said, when the list says it as it takes the focus
            // back: empty but then.
            item.setAttribute('aria-describedby', verdictDit.id);
            item.textContent = pas.texte;
            return item;
        }));
        const par = faute === null ? '' : ` par le code ${faute}`;
        resume.textContent = [
            rejeu.trouve
                ? `La suppression de ${x}${par}, en ${rejeu.pas.length} pas.`
                : `La recherche de ${x}${par}, en ${rejeu.pas.length} pas.${faute === null ? ' Rien ne change dans la liste.' : ''}`,
            rejeu.inconnu === null || rejeu.inconnu === undefined ? '' : `Au pas ${rejeu.inconnu.pas + 1}, la mémoire n’est plus définie, le pas à pas s’arrête là.`,
        ].filter((t) => t !== '').join(' ');
        activerBoutons();
        ordreVu = ordre;
        joue = -1;
        devinette.recommencer(ordre);
        montrer();
    };

    boutons.suivant.addEventListener('click', () => {
        arreter();
        aller(courant + 1);
    });
    boutons.precedent.addEventListener('click', () => {
        arreter();
        aller(courant - 1);
    });
    boutons.tout.addEventListener('click', () => {
        arreter();
        devinette.sauter();
        minuterie = setInterval(() => {
            aller(courant + 1);
            if (donnees === null || courant >= donnees.rejeu.pas.length - 1) {
                arreter();
            }
        }, TOUT_JOUER_MS);
    });
    // The arrow keys, Home and End belong to the steps; the code box scrolls with its own.
    liste.addEventListener('keydown', (evenement) => {
        if (donnees === null) {
            return;
        }
        const dernier = donnees.rejeu.pas.length - 1;
        const vers = { ArrowRight: courant + 1, ArrowDown: courant + 1, ArrowLeft: courant - 1, ArrowUp: courant - 1, Home: 0, End: dernier }[evenement.key];
        if (vers !== undefined) {
            evenement.preventDefault();
            arreter();
            aller(Math.max(0, vers), true);
        }
    });

    const TITRE = titre.textContent;
    // The view takes a removal of `origine`'s, titled for it, in view where it is Votre liste's.
    const prendre = (origine, x) => {
        de = origine;
        titre.textContent = origine === 'labo' ? `Pas à pas, retrait de ${x} dans votre liste` : TITRE;
        if (origine === 'labo') {
            const { top, bottom } = section.getBoundingClientRect();
            if (top < 0 || bottom > innerHeight) {
                section.scrollIntoView({ block: 'start' });
            }
        }
    };
    return {
        chargerLaDevinette,
        retrait({ valeurs, numeros }, message, apres, origine) {
            prendre(origine, message.valeur);
            const rejeu = pasVerifies(valeurs, numeros, message, apres);
            if (rejeu === null) {
                vider(`Le pas à pas ne peut pas montrer la réponse ${message.valeur}. Ce que le programme a affiché ne suit pas la règle de supprimerElement.`);
            } else {
                charger(enBlocs(valeurs, numeros), message.valeur, rejeu, numeros);
            }
        },
        // A removal by a classic mistake in Votre liste, replayed on the memory before it,
        // `depart`, and checked already against what the compiled mistake printed
        // (rejouerLeCode, fautes.mjs); `ordre` holds the blocks' places. Null for a replay
        // that cannot be shown, `raison` saying why.
        faute({ depart, x, rejeu, ordre, faute }, raison = '') {
            prendre('labo', x);
            if (rejeu === null) {
                vider(raison);
            } else {
                charger(depart, x, rejeu, ordre, faute);
            }
        },
        vider(origine) {
            if (de === null || de === origine) {
                de = null;
                titre.textContent = TITRE;
                vider();
            }
        },
    };
}
