// The page: the program in its console, and beside it the drawing of its list, which follows
// what the program prints; under them the step view and "Votre liste". This module only puts
// the parts together: each one is a module of its own.
import creerSuppression from './suppression.js';
import { compiler } from './code.mjs';
import { creerAnnonceur } from './annonceur.mjs';
import { creerConsole } from './console.mjs';
import { creerDessin, vueApres } from './dessin.mjs';
import { creerExecutions } from './execution.mjs';
import { FAUTES } from './pas.mjs';
import { lireSource } from './source.mjs';
import { creerStatut } from './statut.mjs';
import { suivreLaSortie } from './suivi.mjs';
import { memoireVide } from './tas.mjs';
import { creerVuePas } from './vue-pas.mjs';

const element = (id) => document.getElementById(id);
const journal = element('journal');
const champ = element('reponse');
const boutons = { fin: element('fin'), interrompre: element('interrompre'), relancer: element('relancer') };

// On a touch screen the field is not focused without a gesture, which would open the
// keyboard at once; the first tap on the console does it.
const tactile = matchMedia('(pointer: coarse)').matches;
// On a phone, and where the view is low (a phone's with its keyboard open), the drawing is a
// band of one row at the bottom of the view, under the field and the status line.
const bas = matchMedia('(max-width: 480px), (max-height: 560px) and (max-width: 700px)');

const console_ = creerConsole({
    journal,
    sortie: element('sortie'),
    ecoute: element('lu'),
    annonceur: creerAnnonceur(element('annonce')),
    champ,
    enVue: element('etat'),
    interrompre: () => runs.interrompre(),
    auRepos: () => runs.auRepos(),
    attend: (oui) => {
        runs.attend(oui);
        if (oui) {
            plusTard();
        }
    },
});
const statut = creerStatut(element('etat'), { garderEnVue: console_.garderEnVue });

// The main drawing: the memory after the last answer, its blocks ranked by allocation, the
// one that the answer released kept in its place. Room for the three blocks that the program
// builds: it keeps this size from before the first output to the end, and nothing under it
// moves. In the phone's band, one row, around the block removed.
const RESERVE = 3;
const dessin = creerDessin(element('dessin'), { rangs: () => (bas.matches ? 1 : Infinity) });
const montrer = (memoire, autour = null) => dessin.montrer(vueApres(memoire, { reserve: RESERVE, autour }));
// Drawn at once, empty, at its size, before the program prints anything.
montrer(memoireVide());
dessin.maintenant();
bas.addEventListener('change', dessin.redessiner);

const vuePas = creerVuePas({
    section: element('vue-pas'),
    titre: element('titre-pas'),
    liste: element('pas'),
    texte: element('pas-texte'),
    annonce: element('pas-annonce'),
    lien: element('pas-lien'),
    ligne: element('pas-ligne'),
    source: element('source'),
    svg: element('dessin-pas'),
    resume: element('pas-etat'),
    boutons: { precedent: element('pas-precedent'), suivant: element('pas-suivant'), tout: element('pas-tout') },
    devinette: {
        zone: element('pas-devinette'),
        question: element('pas-question'),
        questionDite: element('pas-question-dite'),
        choix: element('pas-choix'),
        verdict: element('pas-verdict'),
        verdictDit: element('pas-verdict-dit'),
        bouton: element('pas-deviner'),
    },
    // The guessing mode comes with Votre liste, in the module that the page asks for once idle.
    chargerDevinette: () => import('./plus-tard.mjs').then((m) => m.creerDevinette),
    lireSource,
    // The band covers the bottom of the view while it is held there.
    bande: () => {
        const { top, bottom } = element('dessin').parentElement.getBoundingClientRect();
        return bas.matches && top < innerHeight && bottom >= innerHeight - 1 ? innerHeight - top : 0;
    },
});

const legende = element('legende');
const runs = creerExecutions({
    creerModule: creerSuppression,
    compiler,
    console_,
    statut,
    boutons,
    journal,
    champ,
    tactile,
    auDepart: () => {
        legende.textContent = '';
        vuePas.vider('dialogue');
        montrer(memoireVide());
        const lecteur = suivreLaSortie({ legende, montrer, vuePas, fermeture: () => runs.fermeture() });
        return (texte) => lecteur.recevoir(texte);
    },
});

// "Votre liste", whose code is loaded when it is first used, or when a link holds a case: its
// forms never submit themselves, and what is done in it before its code has come is done once
// it has.
const region = element('labo');
let labo = null;
const chargerLabo = () => {
    // A load that failed (the network, say) is tried again at the next use.
    labo ??= import('./plus-tard.mjs').then(({ creerRegionLabo }) =>
        creerRegionLabo({ region, creerModule: creerSuppression, compiler, vuePas }), (erreur) => {
        labo = null;
        throw erreur;
    });
    return labo;
};
// What the rest of the visit needs from the network, Votre liste's code and the guessing
// mode's, is asked for once the first prompt is on screen, when the page is idle, so that the
// page goes on working if the network drops after its load. It is not part of the first
// load, whose end is that prompt.
let plusTard = () => {
    plusTard = () => {};
    const auRepos = window.requestIdleCallback ?? ((faire) => setTimeout(faire, 50));
    auRepos(() => {
        tot();
        vuePas.chargerLaDevinette().catch(() => {});
        for (const faute of FAUTES) {
            lireSource(`${faute}.cpp`).catch(() => {});
        }
    });
};
// A use that finds the region's code missing says so in the region's alert.
const avecLeLabo = (faire) => chargerLabo().then(faire, () => {
    element('labo-erreur').textContent = 'Votre liste n’a pas pu être chargée. Vérifiez la connexion, puis réessayez.';
});
// A focus or a touch only asks for the code early: the use that follows says if it is missing.
const tot = () => chargerLabo().catch(() => {});
region.addEventListener('focusin', tot);
region.addEventListener('pointerdown', tot);
region.addEventListener('submit', (evenement) => {
    evenement.preventDefault();
    avecLeLabo((r) => r.soumettre(evenement.target));
});
region.addEventListener('change', (evenement) => {
    if (evenement.target.name === 'labo-code') {
        avecLeLabo((r) => r.choisirLeCode(evenement.target.value));
    }
});
region.addEventListener('click', (evenement) => {
    const bouton = evenement.target.closest('button[type="button"]');
    if (bouton !== null) {
        avecLeLabo((r) => r.cliquer(bouton));
    }
});

// The case of a link: a list and its removals for "Votre liste", or answers for the dialogue,
// whose run has just started on the page's load; a later link starts a new one.
function jouerLeLien(auChargement = false) {
    if (location.hash.length <= 1) {
        return;
    }
    avecLeLabo((r) => {
        const reponses = r.jouerLeLien(location.hash);
        if (reponses !== null) {
            if (!auChargement) {
                runs.lancer();
            }
            console_.repondre(reponses.map(String));
        }
    });
}
addEventListener('hashchange', () => jouerLeLien());

boutons.fin.addEventListener('click', () => console_.finDeLEntree());
boutons.interrompre.addEventListener('click', () => console_.interrompre());
boutons.relancer.addEventListener('click', () => runs.lancer());
runs.lancer();
jouerLeLien(true);
