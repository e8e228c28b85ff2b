// Draws the memory of the list as a state of tas.mjs holds it: tete, each block with its name
// and its fields precedent, val and suivant, every pointer as an arrow from its field to the
// block it points to, or to a null of its own, and p, during a removal, as a variable of its
// own: its label and a thin dashed arrow, unlike any link. Every drawing of the page is one
// of these, drawn by the same rules.
//
//   const dessin = creerDessin(svg, { observer: svg.parentElement });
//   dessin.montrer({ etat, ordre: [0, 1, 2], reecrits: ['2.precedent'] });  // drawn at the next frame
//   dessin.montrer(null);         // nothing drawn
//   dessin.maintenant();          // drawn at once, as it was last given
//   dessin.redessiner();          // the room may be another now (a media query's change)
//
// It draws at most once per frame, the last view it was given, and again when the width of
// `observer` changes. `rangs()` says how many rows the drawing may take where it is now (the
// phone's band takes one); `apresDessin(svg)` is called once each drawing is in the page.
//
// A view:
//   etat      the state to draw (tas.mjs);
//   ordre     the blocks' places, first to last: a block released stays in its place, as it
//             does in memory;
//   reecrits  the links that the removal has rewritten so far ('N.precedent', 'N.suivant',
//             'tete'), in the colour of a change;
//   marque    what this step marks (pas.mjs): { reecrit, fantome, compare, suivi, rendu };
//   reserve   the least number of places that it is sized for, so that it keeps one size;
//   avecP     room kept above the blocks for p and a comparison, so that the drawing keeps
//             one height through the steps of a removal, the first included;
//   autour    the block, or the blocks, that a window keeps: where the list needs more rows
//             than the drawing may take, the blocks around them are drawn, with a sign of how
//             many come before and after;
//
// The layout: blocks in rows, of as many as the width holds, at one size, never scaled: a
// long list wraps onto the next row. A block's val cell is as wide as the widest value of
// the view, so that any 32-bit value fits inside it. Between neighbours of a row an arrow is
// straight; any other goes round, down from its cell into a lane under its row (suivant's
// above precedent's, and under them two more for the arrows that go to another row), and
// into the block it points to from below; one that goes to the first block of a later row
// goes down the left margin and in from the left, and one that goes to the last block of an
// earlier row up the right margin and in from the right. Every arrow to
// a block ends on its outline, at the middle of the side it arrives on. A null is the word
// under its cell, tete's on the right of its label.
//
// What the drawing shows can be read back without looking at the picture:
//  - each block is a <g data-bloc="N" data-nom="bN" data-val="V">, N its rank of allocation,
//    with data-libere once given back, data-perdu where it is still allocated and nothing
//    reaches it any more (its memory leaks); in it, its cells data-champ="precedent", "val",
//    "suivant", and the cell compared data-compare;
//  - the labels of tete and p are <g data-pointeur="tete"> and <g data-pointeur="p">;
//  - each arrow is one <line> or <path> with data-de ('tete', 'p', 'N.precedent',
//    'N.suivant') and data-vers (a block's N, or 'null'), data-reecrit when the removal
//    rewrote it, data-ce-pas when this step did, data-suivi when p just followed it,
//    data-pendant when it is tete or a link and points at a block given back; it ends
//    on its null mark, a <text data-nul="...">, or on a block's outline, or, where that block
//    is out of the window, on a <text data-hors="...">;
//  - the ghost of the link that this step rewrote is a path with data-fantome (the link) and
//    data-vers (where it pointed before);
//  - a comparison is a <text data-comparaison>, the window's signs <text data-plus>.
import { uneFoisParImage } from './image.mjs';
import { atteignables, etatApres, nomDuBloc, texteDEtat } from './tas.mjs';

const NS = 'http://www.w3.org/2000/svg';

// The sizes, in CSS pixels: a drawing is never scaled, so that its text keeps its size.
const G = {
    cellule: 20, // a pointer cell's width
    valMin: 32, // the val cell's least width
    chiffre: 9.1, // the width of a character of a value (15 px, a monospaced face, bold)
    hauteur: 38, // a block's
    ecart: 32, // between two blocks of a row
    gauche: 30, // the left margin: tete's way down (x 8) and the lane that comes round (x 19)
    droite: 20, // the right margin: the lane that goes up (12 on from the longest row)
    hautSansP: 30, // above a row's blocks: tete's label, and its lane at y 12
    hautAvecP: 64, // the same, with p's label and a comparison above each block
    dessous: 44, // under a row's blocks: the nulls, then the lanes at 30 and 38,
    dessousLoin: 60, // and, where the list takes rows, those at 46 and 54 that go to another row
    legende: 15, // the legend's line, under the rows, with the window's sign
};
// The lanes under a row: for arrows that go round to a block of the same row, and for those
// that go to another row, so that no two run along one another.
const VOIES = { suivant: 30, precedent: 38 };
const VOIES_LOIN = { suivant: 46, precedent: 54 };

const largeurDeValeur = (blocs) =>
    Math.max(G.valMin, Math.ceil(Math.max(1, ...blocs.map((b) => String(b.val).length)) * G.chiffre) + 14);

// The longest comparison of two of these values, "-2147483648 = -2147483648" (13 px, bold,
// monospaced).
const largeurDeComparaison = (blocs) => (2 * Math.max(1, ...blocs.map((b) => String(b.val).length)) + 3) * 7.9;

// How many blocks a row of `largeur` px holds, for blocks whose val cell is `val` wide.
const parRang = (largeur, val) =>
    Math.max(1, Math.floor((largeur - G.gauche - G.droite + G.ecart) / (2 * G.cellule + val + G.ecart)));

// How many rows of blocks `hauteur` px hold, one at least, with room for p above each or not.
export const rangsQuiTiennent = (hauteur, avecP = false) =>
    Math.max(1, Math.floor((hauteur - G.legende) / ((avecP ? G.hautAvecP : G.hautSansP) + G.hauteur + G.dessousLoin)));

// The plan of a view in a given width: where each place is, and the drawing's size.
export function planifier({ etat, ordre, reserve = 0, avecP = false, rangs = Infinity, autour = null }, largeur) {
    const val = largeurDeValeur(etat.blocs);
    const bloc = 2 * G.cellule + val;
    const colonnes = parRang(largeur > 0 ? largeur : 3 * (bloc + G.ecart) + G.gauche + G.droite, val);
    // The window: every place where the rows hold them, else those around the blocks of
    // `autour`, the first of them (p's) kept where they do not all fit; one block alone with
    // the one before it, from which p has just come, so that the window moves as little as
    // it can from one step to the next.
    const tient = Math.min(ordre.length, colonnes * rangs);
    const requis = [autour].flat().map((n) => ordre.indexOf(n)).filter((i) => i >= 0);
    const [premierRequis, dernierRequis] = requis.length === 0 ? [0, 0] : [Math.min(...requis), Math.max(...requis)];
    const etendue = dernierRequis - premierRequis + 1;
    const premier = requis.length === 0 ? 0 : etendue > tient ? requis[0] - Math.ceil((tient - 1) / 2)
        : etendue === 1 ? premierRequis - Math.ceil((tient - 1) / 2) : premierRequis - Math.floor((tient - etendue) / 2);
    const debut = Math.max(0, Math.min(premier, ordre.length - tient));
    const vus = ordre.slice(debut, debut + tient);
    const nRangs = Math.max(1, Math.min(rangs, Math.ceil(Math.max(vus.length, reserve) / colonnes)));
    const haut = avecP ? G.hautAvecP : G.hautSansP;
    const pas = haut + G.hauteur + (nRangs > 1 ? G.dessousLoin : G.dessous);
    const enLigne = Math.min(colonnes, Math.max(vus.length, reserve, 1));
    const fin = G.gauche + enLigne * bloc + (enLigne - 1) * G.ecart;
    const places = new Map(vus.map((n, i) => {
        const rang = Math.floor(i / colonnes);
        const colonne = i % colonnes;
        return [n, { x: G.gauche + colonne * (bloc + G.ecart), y: rang * pas + haut, haut: rang * pas, rang, colonne, i }];
    }));
    const fenetre = vus.length < ordre.length;
    // Wide enough for its legend, the window's sign beside it, and the longest comparison,
    // within the room it has; never narrower than its blocks.
    const comparaison = avecP ? largeurDeComparaison(etat.blocs) : 0;
    const largeurDuDessin = Math.max(fin + G.droite, Math.min(Math.max(comparaison + 61, fenetre ? 320 : 200), largeur > 0 ? largeur : Infinity));
    return {
        val,
        bloc,
        colonnes,
        fenetre,
        places,
        vus,
        avant: debut,
        apres: ordre.length - debut - vus.length,
        // The lane that goes up the right, beyond the longest row, and beyond the longest
        // comparison that a step of these values can show above a block, where there is room.
        canalDroit: Math.max(fin + 12, Math.min(comparaison + 53, largeurDuDessin - 8)),
        largeur: largeurDuDessin,
        hauteur: nRangs * pas + G.legende,
        bas: nRangs * pas,
    };
}

// The view of the memory after an answer, given in short as tas.mjs's memoireApres gives it:
// the blocks in their places, the one released kept in its own, the links rewritten marked;
// `autour` the block that a window keeps.
export const vueApres = (memoire, { reserve = 0, autour = null } = {}) => ({
    etat: etatApres(memoire),
    ordre: memoire.places ?? memoire.numeros,
    reecrits: memoire.reecrits,
    marque: { envers: true },
    reserve,
    autour,
});

export function creerDessin(svg, { observer = svg.parentElement, rangs = () => Infinity, apresDessin = () => {} } = {}) {
    let vue = null;
    let largeur = 0;
    const peindre = peintre(svg);
    const dessiner = () => {
        if (vue === null) {
            svg.replaceChildren();
            svg.removeAttribute('width');
            svg.removeAttribute('height');
        } else {
            peindre({ ...vue, rangs: rangs() }, largeur || observer.clientWidth);
            apresDessin(svg);
        }
    };
    const redessiner = uneFoisParImage(dessiner);
    new ResizeObserver((entrees) => {
        const mesure = entrees.at(-1).contentRect.width;
        if (mesure !== largeur) {
            largeur = mesure;
            redessiner();
        }
    }).observe(observer);
    return {
        montrer(nouvelle) {
            vue = nouvelle;
            redessiner();
        },
        maintenant() {
            largeur ||= observer.clientWidth;
            dessiner();
        },
        redessiner,
    };
}

function noeud(nom, attributs = {}, texte = undefined) {
    const element = document.createElementNS(NS, nom);
    for (const [cle, valeur] of Object.entries(attributs)) {
        if (valeur !== undefined && valeur !== false) {
            element.setAttribute(cle, valeur === true ? '' : String(valeur));
        }
    }
    if (texte !== undefined) {
        element.textContent = texte;
    }
    return element;
}

function pointe(id, classe) {
    const marqueur = noeud('marker', {
        id,
        viewBox: '0 0 10 10',
        refX: 10,
        refY: 5,
        markerWidth: 9,
        markerHeight: 9,
        markerUnits: 'userSpaceOnUse',
        orient: 'auto-start-reverse',
    });
    marqueur.append(noeud('path', { d: 'M0,0 L10,5 L0,10 z', class: classe }));
    return marqueur;
}

const GENRES = ['lien', 'reecrit', 'p', 'fantome', 'pendant'];

// Paints a view into svg, at once, for a width of `largeur` px.
function peintre(svg) {
    // Ids of the drawing's own, so that drawings on one page keep theirs apart.
    const prefixe = svg.id || 'dessin';
    const id = (genre) => `${prefixe}-pointe-${genre}`;

    return (vue, largeur) => {
        const { etat, reecrits = [], marque = {} } = vue;
        const plan = planifier(vue, largeur);
        const { places, bloc: W } = plan;
        const H = G.hauteur;
        const vif = new Set(reecrits);
        const milieu = (n) => places.get(n).x + W / 2;

        svg.replaceChildren();
        svg.setAttribute('viewBox', `0 0 ${plan.largeur} ${plan.hauteur}`);
        svg.setAttribute('width', plan.largeur);
        svg.setAttribute('height', plan.hauteur);
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-label', texteDEtat(etat, marque));
        const defs = noeud('defs');
        defs.append(...GENRES.map((genre) => pointe(id(genre), `pointe ${genre}`)));
        svg.append(defs);
        const blocs = noeud('g', { class: 'blocs' });
        const fleches = noeud('g', { class: 'fleches' });
        const textes = noeud('g', { class: 'textes' });

        // An arrow: one line or path along `points`, named by its pointer and its target.
        const fleche = (de, vers, points, genre) => {
            genre ??= vif.has(de) ? 'reecrit' : 'lien';
            const ici = de === marque.reecrit && genre !== 'fantome';
            const suivi = de === marque.suivi && genre !== 'fantome';
            // tete or a link that points at a block given back dangles; p may, while it is
            // free's own step.
            const pendant = de !== 'p' && genre !== 'fantome' && vers !== null && etat.blocs.some((b) => b.bloc === vers && b.libere);
            const classes = ['lien', genre !== 'lien' && genre, ici && 'ce-pas', suivi && 'suivi', pendant && 'pendant'].filter(Boolean).join(' ');
            const attributs = {
                class: classes,
                'data-de': genre === 'fantome' ? undefined : de,
                'data-fantome': genre === 'fantome' ? de : undefined,
                'data-vers': vers === null ? 'null' : vers,
                'data-reecrit': genre === 'reecrit',
                'data-ce-pas': ici,
                'data-suivi': suivi,
                'data-pendant': pendant,
                'marker-end': `url(#${id(pendant ? 'pendant' : genre)})`,
            };
            const trait = points.length === 2
                ? noeud('line', { x1: points[0][0], y1: points[0][1], x2: points[1][0], y2: points[1][1], ...attributs })
                : noeud('path', { d: `M${points.map(([x, y]) => `${x},${y}`).join(' L')}`, fill: 'none', ...attributs });
            // A ghost goes under the links, so that none of them is hidden by it.
            if (genre === 'fantome') {
                fleches.prepend(trait);
            } else {
                fleches.append(trait);
            }
        };
        const mot = (attributs, texte) => textes.append(noeud('text', attributs, texte));

        const atteints = atteignables(etat);
        for (const n of plan.vus) {
            blocs.append(dessinerBloc(etat.blocs.find((b) => b.bloc === n), places.get(n), plan, n === marque.compare?.bloc, !atteints.has(n)));
        }

        // Whether b is a's neighbour on the side of `champ`, in the same row: the arrow is
        // straight; else it goes round, down from its cell.
        const estVoisin = (a, b, champ) => b.rang === a.rang && b.colonne === a.colonne + (champ === 'suivant' ? 1 : -1);
        const { fantome } = marque;
        const [nFantome, champFantome] = fantome === undefined || fantome.de === 'tete' ? [] : fantome.de.split('.');
        const fantomeEnBas = champFantome !== undefined && places.has(Number(nFantome)) && places.has(fantome.vers)
            && !estVoisin(places.get(Number(nFantome)), places.get(fantome.vers), champFantome) ? fantome.de : null;

        // A pointer of a block, from its field's cell, to `cible` or null. `genre` is the
        // ghost's, else the link's own.
        const lier = (de, depuis, champ, cible, genre = undefined) => {
            const a = places.get(depuis);
            const sx = champ === 'suivant' ? a.x + W - G.cellule / 2 : a.x + G.cellule / 2;
            const bas = a.y + H;
            const b = cible === null ? undefined : places.get(cible);
            if (b === undefined) {
                // null, or a block out of the window: the word under the cell; beside the
                // arrow, towards the block's middle, where this step's ghost leaves the cell
                // downwards, so that the ghost does not run through it.
                fleche(de, cible, [[sx, a.y + H / 2], [sx, bas + 7]], genre);
                if (genre !== 'fantome') {
                    const [x, ancre] = de !== fantomeEnBas ? [sx, 'middle'] : champ === 'precedent' ? [sx + 5, 'start'] : [sx - 5, 'end'];
                    mot({ x, y: bas + 23, 'text-anchor': ancre, class: cible === null ? 'null' : 'hors', [cible === null ? 'data-nul' : 'data-hors']: de },
                        cible === null ? 'null' : '…');
                }
                return;
            }
            const voisin = estVoisin(a, b, champ);
            if (voisin) {
                // Straight, suivant's higher than precedent's, so that the two do not cross.
                const [dy, ex] = champ === 'suivant' ? [12, b.x] : [H - 12, b.x + W];
                fleche(de, cible, [[sx, a.y + dy], [ex, b.y + H / 2]], genre);
                return;
            }
            const voie = (p) => p.y + H + (b.rang === a.rang ? VOIES : VOIES_LOIN)[champ];
            const depart = [[sx, a.y + H / 2], [sx, voie(a)]];
            if (b.rang === a.rang) {
                fleche(de, cible, [...depart, [milieu(cible), voie(a)], [milieu(cible), b.y + H]], genre);
            } else if (champ === 'suivant' && b.colonne === 0 && b.rang > a.rang) {
                fleche(de, cible, [...depart, [19, voie(a)], [19, b.y + H / 2], [b.x, b.y + H / 2]], genre);
            } else if (champ === 'precedent' && b.rang < a.rang && b.colonne === plan.colonnes - 1) {
                fleche(de, cible, [...depart, [plan.canalDroit, voie(a)], [plan.canalDroit, b.y + H / 2], [b.x + W, b.y + H / 2]], genre);
            } else {
                const canal = champ === 'suivant' ? 19 : plan.canalDroit;
                fleche(de, cible, [...depart, [canal, voie(a)], [canal, voie(b)], [milieu(cible), voie(b)], [milieu(cible), b.y + H]], genre);
            }
        };

        for (const b of etat.blocs.filter((x) => !x.libere && places.has(x.bloc))) {
            lier(`${b.bloc}.precedent`, b.bloc, 'precedent', b.precedent);
            lier(`${b.bloc}.suivant`, b.bloc, 'suivant', b.suivant);
        }

        // tete: its label above the left margin; down and in from the left to the first place,
        // along its lane over the row and down to another block, its null on its right.
        const tete = (vers, genre = undefined) => {
            const b = vers === null ? undefined : places.get(vers);
            if (b === undefined) {
                fleche('tete', vers, [[44, 14], [64, 14]], genre);
                if (genre !== 'fantome') {
                    mot({ x: 68, y: 19, class: vers === null ? 'null' : 'hors', [vers === null ? 'data-nul' : 'data-hors']: 'tete' }, vers === null ? 'null' : '…');
                }
            } else if (b.i === 0) {
                fleche('tete', vers, [[8, 26], [8, b.y + H / 2], [b.x, b.y + H / 2]], genre);
            } else if (b.rang === 0) {
                fleche('tete', vers, [[44, 12], [milieu(vers), 12], [milieu(vers), b.y]], genre);
            } else {
                fleche('tete', vers, [[8, 26], [8, b.haut + 12], [milieu(vers), b.haut + 12], [milieu(vers), b.y]], genre);
            }
        };
        textes.append(etiquette('tete', 0, 2, 44, 24));
        tete(etat.tete);

        // p: its label above its block, its arrow down onto it; null, on the right of its
        // label above the last place.
        if (etat.p !== undefined) {
            const sur = etat.p === null ? undefined : places.get(etat.p);
            if (sur === undefined) {
                const fin = places.get(plan.vus.at(-1)) ?? { x: G.gauche, haut: 0 };
                const cx = fin.x + W / 2;
                textes.append(etiquette('p', cx - 32, fin.haut + 30, 24, 22));
                fleche('p', etat.p, [[cx - 8, fin.haut + 41], [cx + 12, fin.haut + 41]], 'p');
                mot({ x: cx + 16, y: fin.haut + 46, class: etat.p === null ? 'null' : 'hors', [etat.p === null ? 'data-nul' : 'data-hors']: 'p' }, etat.p === null ? 'null' : '…');
            } else {
                const cx = milieu(etat.p);
                textes.append(etiquette('p', cx - 12, sur.haut + 30, 24, 22));
                fleche('p', etat.p, [[cx, sur.haut + 52], [cx, sur.y]], 'p');
            }
        }

        // The ghost of the link that this step rewrote, where it pointed before.
        if (fantome !== undefined) {
            if (fantome.de === 'tete') {
                tete(fantome.vers, 'fantome');
            } else {
                const [n, champ] = fantome.de.split('.');
                if (places.has(Number(n))) {
                    lier(fantome.de, Number(n), champ, fantome.vers, 'fantome');
                }
            }
        }

        // The comparison, above p's label, centred on the block, kept clear of tete's label
        // and of the lanes that run up and down the margins.
        const compare = marque.compare;
        if (compare !== undefined && places.has(compare.bloc)) {
            const b = places.get(compare.bloc);
            const large = compare.texte.length * 7.9;
            const x = Math.max(b.rang === 0 ? 48 : 24, Math.min(milieu(compare.bloc) - large / 2, plan.canalDroit - 5 - large));
            mot({ x, y: b.haut + 25, class: 'comparaison', 'data-comparaison': compare.texte }, compare.texte);
        }

        // Under the rows: what a block's cells are, and on the right the blocks that the
        // window leaves out.
        mot({ x: 2, y: plan.bas + 11, class: 'legende' }, 'precedent | nom et val | suivant');
        if (plan.fenetre) {
            const signe = [plan.avant > 0 && `… ${plan.avant} avant`, plan.apres > 0 && `${plan.apres} après …`].filter(Boolean).join(', ');
            mot({ x: plan.largeur - 2, y: plan.bas + 11, 'text-anchor': 'end', class: 'legende', 'data-plus': `${plan.avant} ${plan.apres}` }, signe);
        }

        svg.append(blocs, fleches, textes);
        // The drawing is said by its name alone: its parts, each a word or a number, are
        // hidden from screen readers, which would read them one by one after it.
        for (const partie of svg.children) {
            partie.setAttribute('aria-hidden', 'true');
        }
    };
}

function etiquette(nom, x, y, largeur, hauteur) {
    const groupe = noeud('g', { class: nom === 'tete' ? 'tete' : 'pointeur', 'data-pointeur': nom });
    groupe.append(
        noeud('rect', { x, y, width: largeur, height: hauteur, rx: 5 }),
        noeud('text', { x: x + largeur / 2, y: y + hauteur / 2 + 5, 'text-anchor': 'middle' }, nom),
    );
    return groupe;
}

// A block: its three cells side by side, its name and value in the val cell. Given back, its
// cells are greyed and hold "?": the memory is the allocator's again.
function dessinerBloc(b, { x, y }, plan, compare, horsDePortee) {
    const H = G.hauteur;
    // Still allocated, and nothing reaches it: lost, its memory leaks.
    const perdu = !b.libere && horsDePortee;
    const groupe = noeud('g', {
        class: ['element', b.libere && 'libere', perdu && 'perdu'].filter(Boolean).join(' '),
        'data-bloc': b.bloc,
        'data-nom': nomDuBloc(b.bloc),
        'data-val': b.val,
        'data-libere': b.libere,
        'data-perdu': perdu,
    });
    const cellules = { precedent: [0, G.cellule], val: [G.cellule, G.cellule + plan.val], suivant: [G.cellule + plan.val, plan.bloc] };
    for (const [champ, [debut, fin]] of Object.entries(cellules)) {
        groupe.append(noeud('rect', {
            x: x + debut, y, width: fin - debut, height: H, 'data-champ': champ,
            class: champ === 'val' ? 'val' : undefined,
        }));
    }
    const cx = x + G.cellule + plan.val / 2;
    groupe.append(noeud('text', { x: x + G.cellule + 4, y: y + 13, class: 'nom-bloc' }, nomDuBloc(b.bloc)));
    if (b.libere) {
        for (const [debut, fin] of Object.values(cellules)) {
            groupe.append(noeud('text', { x: x + (debut + fin) / 2, y: y + 30, 'text-anchor': 'middle', class: 'inconnu' }, '?'));
        }
    } else {
        groupe.append(noeud('text', { x: cx, y: y + 31, 'text-anchor': 'middle', class: 'valeur' }, String(b.val)));
    }
    if (compare) {
        groupe.append(noeud('rect', {
            x: x + G.cellule + 2, y: y + 2, width: plan.val - 4, height: H - 4, class: 'compare', 'data-compare': true,
        }));
    }
    return groupe;
}
