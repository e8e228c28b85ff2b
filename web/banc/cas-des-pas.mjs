// The seven cases of the step view that the tests play in each engine, and what each step
// must show: the steps as data-pas, where p is, and the line of src/list.cpp that makes it.
// Over two runs: the answers 1, 5, 9 (absent), 7 (inner), 3 (the head), 8 (the only one left),
// then Relancer and 8 (the last).
export const CAS_DES_PAS = [
    ['1', ['visite 3', 'egal 3 1 non', 'visite 7', 'superieur 7 1 oui']],
    ['5', ['visite 3', 'egal 3 5 non', 'visite 7', 'superieur 7 5 oui']],
    ['9', ['visite 3', 'egal 3 9 non', 'visite 7', 'superieur 7 9 non', 'egal 7 9 non', 'visite 8', 'superieur 8 9 non', 'egal 8 9 non', 'fin-de-liste']],
    ['7', ['visite 3', 'egal 3 7 non', 'visite 7', 'superieur 7 7 non', 'egal 7 7 oui', 'lien 8.precedent 7 3', 'lien 3.suivant 7 8', 'libere 7']],
    ['3', ['visite 3', 'egal 3 3 oui', 'lien 8.precedent 3 null', 'tete 3 8', 'libere 3']],
    ['8', ['visite 8', 'egal 8 8 oui', 'tete 8 null', 'libere 8']],
    [null, []], // Relancer: the list 3, 7, 8 again
    ['8', ['visite 3', 'egal 3 8 non', 'visite 7', 'superieur 7 8 non', 'egal 7 8 non', 'visite 8', 'superieur 8 8 non', 'egal 8 8 oui', 'lien 7.suivant 8 null', 'libere 8']],
];
// What p holds once a step is made, as a value or 'null', and the code of the line that
// makes it. After free(p), p still points to the block released.
export const pointeDe = (forme, retire) => {
    const [genre, v] = forme.split(' ');
    if (genre === 'fin-de-liste') {
        return 'null';
    }
    return ['visite', 'egal', 'superieur'].includes(genre) ? v : retire;
};
const CODE = {
    visite: /element\* p = \*tete;|p = p->suivant;/,
    egal: /if \(p->val == x\)/,
    superieur: /p->val > x/,
    // "p devient null" is the move that assigns p, whose null ends the search.
    'fin-de-liste': /p = p->suivant;/,
    tete: /\*tete = p->suivant;/,
    libere: /std::free\(p\);/,
};
export const codeDe = (forme) => (forme.startsWith('lien') ? (forme.includes('.precedent') ? /p->suivant->precedent = p->precedent;/ : /p->precedent->suivant = p->suivant;/) : CODE[forme.split(' ')[0]]);
