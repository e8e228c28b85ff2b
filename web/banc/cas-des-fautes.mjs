// What each case of a classic mistake shows, on the list 3 7 8, as docs/fautes.md states it:
// one mistake, its removals, and then what the last removal leaves. The model's table test
// (modele.test.mjs), the list entry's (labo.test.mjs) and the engines' (moteurs-fautes.test.mjs)
// all read it.
//
//   defini      afficher's bytes are defined in C++ to the end: the page's equal the native
//               build's
//   affiche     the values that afficher prints as far as they are defined
//   acces       the access out of the list's memory that a step names, if any: its form's
//               first word, and the words that the step says
//   pendants    the pointers that dangle afterwards (data-pendant), lost the blocks that nothing
//               reaches (data-perdu)
//   envers      the list read backwards, as the caption shows it
export const CAS_DES_FAUTES = [
    {
        faute: 'sans-precedent', retirer: [7], defini: true, affiche: [3, 8], acces: null,
        pendants: ['2.precedent'], perdus: [], envers: 'À l’envers par precedent : 8, puis le bloc rendu b1',
    },
    {
        faute: 'sans-precedent', retirer: [7, 8], defini: false, affiche: [3],
        acces: { forme: 'ecriture-rendue', mots: 'écriture dans un bloc rendu' },
        pendants: ['0.suivant'], perdus: [], envers: 'À l’envers par precedent : 3',
    },
    {
        faute: 'sans-suivant', retirer: [7], defini: false, affiche: [3],
        acces: { forme: 'lecture-rendue', mots: 'lecture d’un bloc rendu' },
        pendants: ['0.suivant'], perdus: [2], envers: 'À l’envers par precedent : 3',
    },
    {
        faute: 'sans-tete', retirer: [3], defini: false, affiche: [],
        acces: { forme: 'lecture-rendue', mots: 'lecture d’un bloc rendu' },
        pendants: ['tete'], perdus: [1, 2], envers: 'À l’envers par precedent : rien, tete pointe sur le bloc rendu b0',
    },
    {
        faute: 'free-avant', retirer: [7], defini: false, affiche: [],
        acces: { forme: 'lecture-rendue', mots: 'lecture d’un bloc rendu' },
        pendants: ['0.suivant', '2.precedent'], perdus: [2], envers: 'À l’envers par precedent : 3',
    },
    {
        faute: 'sans-free', retirer: [7], defini: true, affiche: [3, 8], acces: null,
        pendants: [], perdus: [1], envers: 'À l’envers par precedent : 8 3',
    },
    {
        faute: 'sans-test-null', retirer: [8], defini: false, affiche: [3, 7],
        acces: { forme: 'ecriture-nulle', mots: 'écriture à l’adresse 0 plus 4, ici le programme natif s’arrêterait' },
        pendants: [], perdus: [], envers: 'À l’envers par precedent : 7 3',
    },
];

// A case's name, as the documentation's table and the tests say it.
export const nomDuCas = ({ faute, retirer }) => `${faute}, retirer ${retirer.join(', then ')}`;

// A case's link.
export const lienDuCasFautif = ({ faute, retirer }) => `#faute=${faute}&liste=3,7,8&retirer=${retirer.join(',')}`;
