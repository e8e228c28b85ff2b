// The page: the program in its console, and beside it the drawing of its list, which follows
// what the program prints. Each run is a fresh instance of the program, from the start.
import creerSuppression from './suppression.js';
import { code } from './code.mjs';
import { creerConsole } from './console.mjs';
import { creerDessin, largeurEnLigne } from './dessin.mjs';
import { etatApres } from './tas.mjs';
import { creerLecteur, memoireApres } from './evenements.mjs';
import { rejouer } from './pas.mjs';
import { executer } from './programme.mjs';
import { lireSource } from './source.mjs';
import { creerVuePas } from './vue-pas.mjs';

const journal = document.getElementById('journal');
const sortie = document.getElementById('sortie');
const lu = document.getElementById('lu');
const champ = document.getElementById('reponse');
const etat = document.getElementById('etat');
const svg = document.getElementById('dessin');
const legende = document.getElementById('legende');
const boutons = {
    fin: document.getElementById('fin'),
    interrompre: document.getElementById('interrompre'),
    relancer: document.getElementById('relancer'),
};

// On a touch screen the field is not focused without a gesture, which would open the
// keyboard at once; the first tap on the console does it.
const tactile = matchMedia('(pointer: coarse)').matches;
// On a phone, and where the view is low (a phone's with its keyboard open), the drawing takes
// its compact form at the bottom of the view, under the field and the status line.
const bas = matchMedia('(max-width: 480px), (max-height: 560px) and (max-width: 700px)');

let interrompre = () => {};
let termine = false;
let fermeture = false; // the closing text is on screen
const console_ = creerConsole({
    journal,
    sortie,
    lu,
    champ,
    enVue: etat,
    interrompre: () => interrompre(),
    auRepos: () => {
        if (termine) {
            lancer();
        }
    },
    attend: (oui) => {
        if (termine) {
            return;
        }
        if (!oui) {
            dire('Le programme travaille.', true);
        } else if (fermeture) {
            dire('La liste est vide ou la lecture est finie. Le programme a affiché son texte de fin et attend une dernière réponse, qu’il ne lit pas. Un nombre ou un mot puis Entrée, ou le bouton Fin de l’entrée, le termine.');
        } else {
            dire('Le programme attend votre réponse.');
        }
        // From the run's first wait on, the status line is announced.
        annoncer ||= oui;
    },
});

// The status line changes only when what it says changes, so that a screen reader hears each
// state once; a passing state is not announced when the next one comes at once. A run's
// states up to its first wait for an answer are shown but not announced: the banner's prompt
// says as much, and a browser busy with the run's start may send them with the banner, before
// it. The line is live again from its next change on, set with that change, and from the
// run's end.
let dit = '';
let enSuspens = null;
let annoncer = false;
function dire(texte, passager = false) {
    clearTimeout(enSuspens);
    if (passager) {
        enSuspens = setTimeout(() => dire(texte), 500);
        return;
    }
    if (texte !== dit) {
        dit = texte;
        // A status that grows (the end's) stays in view with the field, where it was seen.
        console_.garderEnVue(() => {
            etat.setAttribute('aria-live', annoncer ? 'polite' : 'off');
            etat.textContent = texte;
        });
    }
}

// The drawing: the last list shown, and what the last answer did to it. It is drawn at most
// once per frame, from the width that the observer last gave, never read in between.
// The drawing is made from the memory as it is after the answer: the blocks of the list, each
// with the number of its allocation, and the one that the answer released, set apart.
const dessin = creerDessin(svg);
let dernier = { valeurs: [], numeros: [], libere: null, reecrits: [] };
// Room for the three blocks that the program builds, or two and the one released apart: the
// drawing keeps this size from before the first output to the end, and nothing under it moves.
const RESERVE = 3;
let largeurDispo = 0;
let dessinPrevu = false;
const dessiner = () => {
    dessinPrevu = false;
    const vertical = !bas.matches && largeurDispo > 0 &&
        largeurDispo < 0.9 * largeurEnLigne(Math.max(RESERVE, dernier.valeurs.length + 1), true);
    dessin.montrer(etatApres(dernier), {
        ordre: dernier.numeros,
        apart: dernier.libere?.bloc ?? null,
        disposition: bas.matches ? 'compact' : vertical ? 'colonne' : 'ligne',
        reecrits: dernier.reecrits,
        reserve: RESERVE,
    });
};
const redessiner = () => {
    if (!dessinPrevu) {
        dessinPrevu = true;
        requestAnimationFrame(dessiner);
    }
};
new ResizeObserver((entrees) => {
    largeurDispo = entrees.at(-1).contentRect.width;
    redessiner();
}).observe(svg.parentElement);
// Drawn at once, empty, at its size, before the program prints anything.
largeurDispo = svg.parentElement.clientWidth;
dessiner();
bas.addEventListener('change', redessiner);

const vuePas = creerVuePas({
    section: document.getElementById('vue-pas'),
    liste: document.getElementById('pas'),
    texte: document.getElementById('pas-texte'),
    annonce: document.getElementById('pas-annonce'),
    lien: document.getElementById('pas-lien'),
    source: document.getElementById('source'),
    dessin: document.getElementById('dessin-pas'),
    etat: document.getElementById('pas-etat'),
    boutons: {
        precedent: document.getElementById('pas-precedent'),
        suivant: document.getElementById('pas-suivant'),
        tout: document.getElementById('pas-tout'),
    },
    lireSource,
});

// The steps of the removal that the program just made, replayed by its rule on the list it
// last showed, and shown only where they lead where the program's output says.
function montrerLesPas(avant, numeros, reponse, apres) {
    const rejeu = rejouer(avant, reponse.valeur, numeros);
    if (rejeu.trouve === (reponse.type === 'reussie') && rejeu.apres.join() === apres.join()) {
        vuePas.charger(avant, reponse.valeur, rejeu, numeros);
    } else {
        vuePas.impossible(reponse.valeur);
    }
}

const POSITIONS = {
    seul: 'C’était le seul élément, tete devient null.',
    premier: 'C’était le premier élément. tete passe au suivant, dont precedent devient null.',
    dernier: 'C’était le dernier élément. Le suivant de l’élément d’avant devient null.',
    interieur: 'C’était un élément intérieur. Ses deux voisins sont reliés l’un à l’autre.',
};

function suivreLaSortie() {
    let reponse = null;
    let liste = null;
    // The blocks of the list, by their rank of allocation: the program builds 3, 7, 8 as 0, 1, 2.
    let numeros = [];
    return creerLecteur((evenement) => {
        if (evenement.type === 'fin') {
            fermeture = true;
            return;
        }
        if (evenement.type !== 'liste') {
            reponse = evenement;
            return;
        }
        const { valeurs } = evenement;
        const apres = memoireApres(liste === null ? null : { valeurs: liste, numeros }, reponse, valeurs);
        if (apres.libere !== null) {
            legende.textContent = `${reponse.valeur} est retiré de la liste. ${POSITIONS[apres.position] ?? ''}`;
        } else if (reponse?.type === 'absente') {
            legende.textContent = `${reponse.valeur} n’est pas dans la liste, elle ne change pas.`;
        } else {
            legende.textContent = 'La liste que le programme vient de construire.';
        }
        if (reponse !== null && liste !== null) {
            montrerLesPas(liste, numeros, reponse, valeurs);
        }
        dernier = apres;
        numeros = apres.numeros;
        redessiner();
        liste = valeurs;
        reponse = null;
    });
}

// Fin and Interrompre act only on a run; a button that stops acting while it has the focus
// hands it to Relancer, never to the page.
function boutonsDuProgramme(actifs) {
    const avaitLeFocus = [boutons.fin, boutons.interrompre].includes(document.activeElement);
    boutons.fin.disabled = !actifs;
    boutons.interrompre.disabled = !actifs;
    journal.classList.toggle('fini', !actifs);
    if (avaitLeFocus && !actifs) {
        boutons.relancer.focus();
    }
}

function finir(message) {
    termine = true;
    annoncer = true;
    interrompre = () => {};
    console_.arreter();
    boutonsDuProgramme(false);
    dire(`${message} Entrée, ou le bouton Relancer, le relance depuis le début.`);
}

let execution = 0;
async function lancer() {
    const numero = ++execution;
    interrompre(); // a run still going is given up
    termine = false;
    fermeture = false;
    legende.textContent = '';
    annoncer = false;
    vuePas.vider();
    dernier = { valeurs: [], numeros: [], libere: null, reecrits: [] };
    redessiner();
    const lecteur = suivreLaSortie();
    const decodeur = new TextDecoder();
    console_.demarrer();
    boutonsDuProgramme(true);
    // A new run is seen from its start: the transcript's top, where its banner comes, in view,
    // wherever the page had been scrolled to (to reach Relancer, say).
    if (numero > 1) {
        journal.scrollTop = 0;
        journal.scrollIntoView({ block: 'nearest' });
    }
    dire('Le programme démarre.', true);
    const interruption = new Promise((resoudre) => {
        interrompre = () => resoudre('interrompu');
    });
    // Only the run of the moment, until it is over, reads and writes: a run given up by a later
    // one, even one still starting, or interrupted, reaches nothing, and its reads wait for ever.
    const enCours = () => numero === execution && console_.enService();
    const fin = executer(creerSuppression, {
        wasmBinary: code,
        lire: (taille) => (enCours() ? console_.lire(taille) : new Promise(() => {})),
        ecrire: (fd, octets) => {
            if (!enCours()) {
                return;
            }
            console_.ecrire(octets);
            if (fd === 1) {
                lecteur.recevoir(decodeur.decode(octets, { stream: true }));
            }
        },
    });
    if (!tactile || document.activeElement === champ) {
        champ.focus({ preventScroll: true });
    }
    try {
        const statut = await Promise.race([fin, interruption]);
        if (numero !== execution) {
            return;
        }
        if (statut === 'interrompu') {
            // As a shell reports a program ended by the console's interrupt (SIGINT).
            finir('Le programme a été interrompu, code de sortie 130.');
        } else {
            finir(`Le programme est terminé, code de sortie ${statut}.`);
        }
    } catch (erreur) {
        if (numero === execution) {
            finir(`Le programme s’est arrêté sur une erreur : ${erreur}.`);
        }
    }
}

// "Votre liste", whose code is loaded when it is first used, or when a link holds a case: its
// forms never submit themselves, and what is done in it before its code has come is done once
// it has.
const region = document.getElementById('labo');
let votreListe = null;
const chargerVotreListe = () => {
    // A load that failed (the network, say) is tried again at the next use.
    votreListe ??= import('./votre-liste.mjs').then(({ creerVotreListe }) =>
        creerVotreListe({ region, creerModule: creerSuppression, code, vuePas }), (erreur) => {
        votreListe = null;
        throw erreur;
    });
    return votreListe;
};
region.addEventListener('focusin', chargerVotreListe);
region.addEventListener('pointerdown', chargerVotreListe);
region.addEventListener('submit', (evenement) => {
    evenement.preventDefault();
    chargerVotreListe().then((v) => v.soumettre(evenement.target));
});
region.addEventListener('click', (evenement) => {
    const bouton = evenement.target.closest('button[type="button"]');
    if (bouton !== null) {
        chargerVotreListe().then((v) => v.cliquer(bouton));
    }
});

// The case of a link: a list and its removals for "Votre liste", or answers for the dialogue,
// whose run has just started on the page's load; a later link starts a new one.
function jouerLeLien(auChargement = false) {
    if (location.hash.length <= 1) {
        return;
    }
    chargerVotreListe().then((v) => {
        const reponses = v.jouerLeLien(location.hash);
        if (reponses !== null) {
            if (!auChargement) {
                lancer();
            }
            console_.taper(reponses.map((r) => `${r}\n`).join(''));
        }
    });
}
addEventListener('hashchange', () => jouerLeLien());

boutons.fin.addEventListener('click', () => console_.finDeLEntree());
boutons.interrompre.addEventListener('click', () => console_.interrompre());
boutons.relancer.addEventListener('click', () => lancer());
lancer();
jouerLeLien(true);
