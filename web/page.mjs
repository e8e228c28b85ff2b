// The page: the program in a terminal, and beside it the drawing of its list, which follows
// what the program prints. Each run is a fresh instance of the program, from the start.
import { Terminal } from './xterm/xterm.mjs';
import creerSuppression from './suppression.js';
import { creerConsole } from './console.mjs';
import { creerDessin, largeurEnLigne } from './dessin.mjs';
import { creerLecteur, retrait } from './evenements.mjs';
import { executer } from './programme.mjs';

const LIGNES = 24;
const TAILLE_POLICE = 15;
const POLICE = '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace';

const cadre = document.getElementById('terminal');
const etat = document.getElementById('etat');
const bouton = document.getElementById('relancer');
const svg = document.getElementById('dessin');
const legende = document.getElementById('legende');

// As many columns as the screen holds, up to a console's 80.
function colonnes() {
    const mesure = document.createElement('span');
    mesure.textContent = 'M'.repeat(20);
    mesure.style.font = `${TAILLE_POLICE}px ${POLICE}`;
    mesure.style.position = 'absolute';
    mesure.style.visibility = 'hidden';
    document.body.append(mesure);
    const largeur = mesure.getBoundingClientRect().width / 20;
    mesure.remove();
    return Math.max(20, Math.min(80, Math.floor((cadre.clientWidth - 14) / largeur)));
}

const terminal = new Terminal({
    cols: colonnes(),
    rows: LIGNES,
    convertEol: true, // a line break is shown as a terminal driver shows it: \r\n
    screenReaderMode: true,
    fontFamily: POLICE,
    fontSize: TAILLE_POLICE,
    cursorBlink: false,
    scrollback: 1000,
});
terminal.open(cadre);
const noterTaille = () => {
    cadre.dataset.colonnes = String(terminal.cols);
    cadre.dataset.lignes = String(terminal.rows);
};
noterTaille();

let interrompre = () => {};
let termine = false;
const console_ = creerConsole(terminal, {
    interrompre: () => interrompre(),
    auRepos: (touche) => {
        if (touche === '\r' && termine) {
            lancer();
        }
    },
});

// The drawing: the last list shown, and what the last answer did to it.
const dessin = creerDessin(svg);
let dernier = { valeurs: [], options: {} };
// A row of elements is drawn where it keeps its text near its size, a column elsewhere.
const etroit = () => svg.parentElement.clientWidth < 0.9 * largeurEnLigne(Math.max(3, dernier.valeurs.length));
const dessiner = () => dessin.montrer(dernier.valeurs, { ...dernier.options, vertical: etroit() });

const POSITIONS = {
    seul: 'c’était le seul élément : tete devient null.',
    premier: 'c’était le premier élément : tete passe au suivant, dont precedent devient null.',
    dernier: 'c’était le dernier élément : le suivant de l’élément d’avant devient null.',
    interieur: 'c’était un élément intérieur : ses deux voisins sont reliés l’un à l’autre.',
};

function suivreLaSortie() {
    let reponse = null;
    let liste = null;
    return creerLecteur((evenement) => {
        if (evenement.type !== 'liste') {
            reponse = evenement;
            return;
        }
        const { valeurs } = evenement;
        let options = {};
        if (reponse?.type === 'reussie' && liste !== null) {
            options = { retire: reponse.valeur, ...retrait(liste, valeurs, reponse.valeur) };
            legende.textContent = `${reponse.valeur} est retiré de la liste : ${POSITIONS[options.position] ?? ''}`;
        } else if (reponse?.type === 'absente') {
            legende.textContent = `${reponse.valeur} n’est pas dans la liste : elle ne change pas.`;
        } else {
            legende.textContent = 'La liste que le programme vient de construire.';
        }
        dernier = { valeurs, options };
        dessiner();
        liste = valeurs;
        reponse = null;
    });
}

function finir(message) {
    termine = true;
    console_.arreter();
    etat.textContent = `${message} Entrée ou « Relancer » le relance depuis le début.`;
    bouton.hidden = false;
}

async function lancer() {
    termine = false;
    bouton.hidden = true;
    terminal.reset();
    legende.textContent = '';
    dernier = { valeurs: [], options: {} };
    dessiner();
    const lecteur = suivreLaSortie();
    const decodeur = new TextDecoder();
    console_.demarrer();
    etat.textContent = 'Le programme attend vos réponses.';
    const interruption = new Promise((resoudre) => {
        interrompre = () => resoudre('interrompu');
    });
    const execution = executer(creerSuppression, {
        lire: (taille) => console_.lire(taille),
        ecrire: (fd, octets) => {
            console_.ecrire(octets);
            if (fd === 1) {
                lecteur.recevoir(decodeur.decode(octets, { stream: true }));
            }
        },
    });
    terminal.focus();
    try {
        const fin = await Promise.race([execution, interruption]);
        interrompre = () => {};
        if (fin === 'interrompu') {
            // As a shell reports a program ended by the console's interrupt (SIGINT).
            finir('Le programme a été interrompu (Ctrl-C), code de sortie 130.');
        } else {
            finir(`Le programme est terminé, code de sortie ${fin}.`);
        }
    } catch (erreur) {
        finir(`Le programme s’est arrêté sur une erreur : ${erreur}.`);
    }
}

bouton.addEventListener('click', () => lancer());
window.addEventListener('resize', () => {
    terminal.resize(colonnes(), LIGNES);
    noterTaille();
    dessiner();
});
lancer();
