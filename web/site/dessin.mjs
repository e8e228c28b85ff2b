// Draws the memory of the list as a state of tas.mjs holds it: tete, each block with its
// fields precedent, val and suivant, every pointer as an arrow from its field to the block it
// points to, or to a null of its own, and p, during a removal, as a variable of its own: its
// label and a thin dashed arrow, unlike any link.
//
//   const dessin = creerDessin(svg, { observer: svg.parentElement, disposition: (largeur, vue) => 'ligne' });
//   dessin.montrer({ etat, ordre: [0, 1, 2], reecrits: ['2.precedent'] });  // drawn at the next frame
//   dessin.montrer(null);         // nothing drawn
//   dessin.maintenant();          // drawn at once, as it was last given
//   dessin.redessiner();          // the layout rule may answer otherwise now (a media query's change)
//
// Every drawing of the page is one of these. It draws at most once per frame, whatever it was
// given in between, the last view it was given, and again when the width of `observer` changes,
// as its size observer reports it. The layout rule `disposition(largeur, vue)` chooses, from
// that width (0 before it is known) and the view: 'ligne', a row; 'colonne', a column, where a
// row would have to shrink its text; 'compact', a low row of small blocks, where the view is low
// (a phone's with its keyboard open).
//
// A view: etat, the state to draw (tas.mjs); ordre, the blocks' places, first to last; `apart`,
// a block set apart after them (the one released by the last answer); reecrits, the pointers
// to highlight ('N.precedent', 'N.suivant', 'tete'), drawn wider, in the highlight colour, to
// their new targets; reserve, the drawing is sized for at least that many places, the last one
// set apart, whatever it holds, so that it keeps one size from one answer to the next.
//
// What the drawing shows can be read back without looking at the picture:
//  - each block is a <g data-bloc="N" data-val="V">, N its rank of allocation, with
//    data-libere once released; in it, its cells data-champ="precedent", "val", "suivant";
//  - the labels of tete and p are <g data-pointeur="tete"> and <g data-pointeur="p">;
//  - each arrow is one <line> or <path> with data-de ('tete', 'p', 'N.precedent',
//    'N.suivant') and data-vers (a block's N, or 'null'), and data-reecrit when highlighted;
//    it starts on its field's cell or its label and ends on the box of the block it names, or
//    on its null, a <text data-nul="..."> outside every block.
// Between neighbours an arrow is straight; one that skips a block goes round it, in a lane
// below the row or on the right of the column, the lane of precedent outside that of suivant,
// so that no two arrows cross. The text alternative words the state as speech says it.
import { uneFoisParImage } from './image.mjs';
import { etatApres, texteDEtat } from './tas.mjs';

const NS = 'http://www.w3.org/2000/svg';

// A row: each block three cells side by side, precedent, val, suivant, their names above
// their contents. A pointer leaves from a point of its cell: suivant's higher than
// precedent's, so that the two arrows between neighbours run side by side. The compact row,
// where the view is low, has small blocks and no names; both are read from this table.
const RANGEES = {
    //         full size, compact
    largeur: [150, 76],
    hauteur: [46, 30],
    ecart: [44, 30],
    x0: [64, 50],
    y0: [78, 66],
    cellules: [{ precedent: [0, 62], val: [62, 100], suivant: [100, 150] }, { precedent: [0, 18], val: [18, 58], suivant: [58, 76] }],
    noms: [true, false],
    depart: [{ precedent: [26, 37], suivant: [125, 29] }, { precedent: [9, 21], suivant: [67, 11] }],
    valeur: [37, 21],
    // Where an arrow of a lane enters the block it points to, from below.
    entree: [{ precedent: 88, suivant: 12 }, { precedent: 40, suivant: 6 }],
    voies: [{ suivant: 20, precedent: 36 }, { suivant: 10, precedent: 20 }],
    dessous: [50, 30],
    // How much further the block set apart stands.
    apart: [60, 24],
};
const [LIGNE, COMPACT] = [0, 1].map((i) => Object.fromEntries(Object.entries(RANGEES).map(([cle, valeurs]) => [cle, valeurs[i]])));
// A column: each block three bands, precedent above, val, suivant below, their names on the
// left; precedent leaves from the right of its band, upwards, suivant downwards.
const COLONNE = {
    largeur: 150,
    bande: 26,
    ecart: 44,
    x0: 70,
    y0: 50,
    depart: { precedent: [118, 19], suivant: [95, 65] },
    voies: { suivant: 14, precedent: 28 },
};
COLONNE.hauteur = 3 * COLONNE.bande;

// How wide a row of `n` places is drawn, the last one set apart or not, for choosing between
// a row and a column.
export function largeurEnLigne(n, apart = false) {
    return planLigne(Math.max(n, 1), apart, LIGNE).largeur;
}

function noeud(nom, attributs = {}, texte = undefined) {
    const element = document.createElementNS(NS, nom);
    for (const [cle, valeur] of Object.entries(attributs)) {
        if (valeur !== undefined) {
            element.setAttribute(cle, String(valeur));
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
        refX: 9,
        refY: 5,
        markerWidth: 9,
        markerHeight: 9,
        markerUnits: 'userSpaceOnUse',
        orient: 'auto-start-reverse',
    });
    marqueur.append(noeud('path', { d: 'M0,0 L10,5 L0,10 z', class: classe }));
    return marqueur;
}

// The places: x and y of each block's corner, in a row or a column, the one apart last.
function planLigne(n, apart, g) {
    const x = (i) => g.x0 + i * (g.largeur + g.ecart) + (apart && i === n - 1 ? g.apart : 0);
    const fin = n === 0 ? g.x0 : x(n - 1) + g.largeur;
    return { x, y: () => g.y0, largeur: fin + 110, hauteur: g.y0 + g.hauteur + g.dessous };
}

function planColonne(n, apart, g) {
    const y = (i) => g.y0 + i * (g.hauteur + g.ecart) + (apart && i === n - 1 ? 40 : 0);
    const fin = n === 0 ? g.y0 : y(n - 1) + g.hauteur;
    return { x: () => g.x0, y, largeur: g.x0 + g.largeur + 100, hauteur: fin + 70 };
}

// The view of the memory after an answer, given in short as tas.mjs's memoireApres gives it:
// the list's blocks in their places, the one released set apart, the links rewritten marked.
export const vueApres = (memoire, reserve = 0) => ({
    etat: etatApres(memoire),
    ordre: memoire.numeros,
    apart: memoire.libere?.bloc ?? null,
    reecrits: memoire.reecrits,
    reserve,
});

export function creerDessin(svg, { observer = svg.parentElement, disposition = () => 'ligne' } = {}) {
    let vue = null;
    let largeur = 0;
    const peindre = peintre(svg);
    const dessiner = () => {
        if (vue === null) {
            svg.replaceChildren();
        } else {
            peindre({ ...vue, disposition: disposition(largeur, vue) });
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

// Paints a view into svg, at once, laid out as `disposition` says.
function peintre(svg) {
    // Ids of the drawing's own, so that two drawings on one page keep theirs apart.
    const prefixe = svg.id || 'dessin';
    const ids = { lien: `${prefixe}-pointe`, reecrit: `${prefixe}-pointe-reecrite`, p: `${prefixe}-pointe-p` };

    return ({ etat, ordre, apart = null, disposition = 'ligne', reecrits = [], reserve = 0 }) => {
        const colonne = disposition === 'colonne';
        const g = colonne ? COLONNE : disposition === 'compact' ? COMPACT : LIGNE;
        const places = apart === null ? ordre : [...ordre, apart];
        const plan = (colonne ? planColonne : planLigne)(places.length, apart !== null, g);
        const taille = reserve > 0 ? (colonne ? planColonne : planLigne)(Math.max(reserve, places.length), true, g) : plan;
        const rang = new Map(places.map((n, i) => [n, i]));
        const coin = (n) => ({ x: plan.x(rang.get(n)), y: plan.y(rang.get(n)) });
        const vif = new Set(reecrits);
        const dernier = ordre.length - 1;

        svg.replaceChildren();
        svg.setAttribute('viewBox', `-4 -4 ${taille.largeur + 8} ${taille.hauteur + 8}`);
        // Never drawn larger than a quarter above its own size.
        svg.style.maxWidth = `${Math.round(taille.largeur * 1.25)}px`;
        svg.classList.toggle('compact', disposition === 'compact');
        svg.setAttribute('role', 'img');
        // What a step just rewrote is said during a removal; after it, the list as it is.
        svg.setAttribute('aria-label', texteDEtat(etat, etat.p === undefined ? undefined : reecrits.at(-1)));
        const defs = noeud('defs');
        defs.append(pointe(ids.lien, 'pointe'), pointe(ids.reecrit, 'pointe reecrite'), pointe(ids.p, 'pointe p'));
        svg.append(defs);
        const fleches = noeud('g', { class: 'fleches' });

        // An arrow: one line or path, named by its pointer and its target.
        const fleche = (de, vers, points, genre = vif.has(de) ? 'reecrit' : 'lien') => {
            const [premier, ...suite] = points;
            const attributs = {
                class: genre === 'p' ? 'lien p' : genre === 'reecrit' ? 'lien reecrit' : 'lien',
                'data-de': de,
                'data-vers': vers === null ? 'null' : vers,
                'data-reecrit': genre === 'reecrit' ? '' : undefined,
                'marker-end': `url(#${genre === 'p' ? ids.p : genre === 'reecrit' ? ids.reecrit : ids.lien})`,
            };
            const trait = suite.length === 1
                ? noeud('line', { x1: premier[0], y1: premier[1], x2: suite[0][0], y2: suite[0][1], ...attributs })
                : noeud('path', { d: `M${points.map(([x, y]) => `${x},${y}`).join(' L')}`, fill: 'none', ...attributs });
            fleches.append(trait);
        };
        const nul = (de, x, y, ancre = 'middle') => {
            fleches.append(noeud('text', { x, y, 'text-anchor': ancre, class: 'null', 'data-nul': de }, 'null'));
        };

        for (const n of places) {
            svg.append((colonne ? blocEnColonne : blocEnLigne)(etat.blocs.find((b) => b.bloc === n), coin(n), g));
        }
        for (const b of etat.blocs.filter((x) => !x.libere && rang.has(x.bloc))) {
            for (const champ of ['precedent', 'suivant']) {
                const de = `${b.bloc}.${champ}`;
                const cible = b[champ];
                const ici = rang.get(b.bloc);
                const voisin = champ === 'precedent' ? ici - 1 : ici + 1;
                const bord = champ === 'precedent' ? ici === 0 : ici === dernier;
                const depart = coin(b.bloc);
                const [dx, dy] = g.depart[champ];
                (colonne ? lienEnColonne : lienEnLigne)({
                    de, champ, cible, depart, arrivee: cible === null ? null : coin(cible),
                    droit: cible !== null && rang.get(cible) === voisin, bord, g, fleche, nul,
                    point: [depart.x + dx, depart.y + dy],
                });
            }
        }
        (colonne ? pointeursEnColonne : pointeursEnLigne)({ etat, places, coin, g, fleche, nul, svg, plan });
        svg.append(fleches);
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

function enveloppe(b) {
    return noeud('g', {
        class: b.libere ? 'element libere' : 'element',
        'data-bloc': b.bloc,
        'data-val': b.val,
        'data-libere': b.libere ? '' : undefined,
    });
}

function blocEnLigne(b, { x, y }, g) {
    const groupe = enveloppe(b);
    for (const [champ, [debut, fin]] of Object.entries(g.cellules)) {
        groupe.append(noeud('rect', {
            x: x + debut, y, width: fin - debut, height: g.hauteur, 'data-champ': champ, class: champ === 'val' ? 'val' : undefined,
        }));
    }
    if (g.noms) {
        groupe.append(
            noeud('text', { x: x + 4, y: y + 14, class: 'nom' }, 'precedent'),
            noeud('text', { x: x + 81, y: y + 14, class: 'nom', 'text-anchor': 'middle' }, 'val'),
            noeud('text', { x: x + 104, y: y + 14, class: 'nom' }, 'suivant'),
        );
    }
    const [debut, fin] = g.cellules.val;
    groupe.append(noeud('text', { x: x + (debut + fin) / 2, y: y + g.valeur + 5, 'text-anchor': 'middle', class: 'valeur' }, String(b.val)));
    if (b.libere) {
        groupe.append(noeud('text', { x: x + 2, y: y - 6, class: 'libre' }, 'free(p)'));
    }
    return groupe;
}

function blocEnColonne(b, { x, y }, g) {
    const groupe = enveloppe(b);
    ['precedent', 'val', 'suivant'].forEach((champ, i) => {
        groupe.append(noeud('rect', {
            x, y: y + i * g.bande, width: g.largeur, height: g.bande, 'data-champ': champ, class: champ === 'val' ? 'val' : undefined,
        }));
    });
    groupe.append(
        noeud('text', { x: x + 6, y: y + 17, class: 'nom' }, 'precedent'),
        noeud('text', { x: x + 6, y: y + g.bande + 18, class: 'nom' }, 'val'),
        noeud('text', { x: x + 75, y: y + g.bande + 18, 'text-anchor': 'middle', class: 'valeur' }, String(b.val)),
        noeud('text', { x: x + 6, y: y + 2 * g.bande + 17, class: 'nom' }, 'suivant'),
    );
    // Above the block, on the right, clear of the lanes that pass on its right.
    if (b.libere) {
        groupe.append(noeud('text', { x: x + g.largeur, y: y - 6, 'text-anchor': 'end', class: 'libre' }, 'free(p)'));
    }
    return groupe;
}

// A pointer of a block, from its point [sx, sy] in its field's cell (g.depart).
function lienEnLigne({ de, champ, cible, depart, arrivee, droit, bord, g, fleche, nul, point: [sx, sy] }) {
    const bas = depart.y + g.hauteur;
    if (cible === null) {
        // Before the first block, after the last, or, inside the list, below the block.
        const [bout, mot] = !bord ? [[sx, bas + 12], [sx, bas + 26, 'middle']]
            : champ === 'precedent' ? [[depart.x - 24, sy], [depart.x - 28, sy + 5, 'end']]
            : [[depart.x + g.largeur + 26, sy], [depart.x + g.largeur + 30, sy + 5, 'start']];
        fleche(de, null, [[sx, sy], bout]);
        nul(de, ...mot);
    } else if (droit) {
        fleche(de, cible, [[sx, sy], [champ === 'suivant' ? arrivee.x : arrivee.x + g.largeur, sy]]);
    } else {
        const voie = bas + g.voies[champ];
        const ex = arrivee.x + g.entree[champ];
        fleche(de, cible, [[sx, sy], [sx, voie], [ex, voie], [ex, arrivee.y + g.hauteur]]);
    }
}

function lienEnColonne({ de, champ, cible, depart, arrivee, droit, bord, g, fleche, nul, point: [sx, sy] }) {
    const droite = depart.x + g.largeur;
    if (cible === null) {
        // Above the first block, below the last, or, inside the list, on the block's right.
        const [bout, mot] = !bord ? [[droite + 16, sy], [droite + 20, sy + 5, 'start']]
            : champ === 'precedent' ? [[sx, depart.y - 22], [sx, depart.y - 27, 'middle']]
            : [[sx, depart.y + g.hauteur + 22], [sx, depart.y + g.hauteur + 37, 'middle']];
        fleche(de, null, [[sx, sy], bout]);
        nul(de, ...mot);
    } else if (droit) {
        fleche(de, cible, [[sx, sy], [sx, champ === 'suivant' ? arrivee.y : arrivee.y + g.hauteur]]);
    } else {
        const voie = droite + g.voies[champ];
        const ey = champ === 'suivant' ? arrivee.y + 6 : arrivee.y + 2 * g.bande + 4;
        fleche(de, cible, [[sx, sy], [voie, sy], [voie, ey], [droite, ey]]);
    }
}

// tete above the first place, its arrow straight down into the block it points to there, or
// along the top to another; p above its block, lower than tete's way, its arrow dashed.
function pointeursEnLigne({ etat, places, coin, g, fleche, nul, svg }) {
    const premier = places.length === 0 ? { x: g.x0, y: g.y0 } : coin(places[0]);
    const haut = g === COMPACT ? 4 : 8;
    svg.append(etiquette('tete', premier.x, haut, 54, 26));
    const milieu = haut + 13;
    if (etat.tete === null) {
        fleche('tete', null, [[premier.x + 54, milieu], [premier.x + 86, milieu]]);
        nul('tete', premier.x + 90, milieu + 5, 'start');
    } else {
        const cible = coin(etat.tete);
        if (cible.x === premier.x) {
            fleche('tete', etat.tete, [[premier.x + 27, haut + 26], [premier.x + 27, cible.y]]);
        } else {
            fleche('tete', etat.tete, [[premier.x + 54, milieu], [cible.x + 27, milieu], [cible.x + 27, cible.y]]);
        }
    }
    if (etat.p === undefined) {
        return;
    }
    const haute = g.y0 - (g === COMPACT ? 30 : 40);
    if (etat.p === null) {
        const fin = coin(places.at(-1));
        const x = fin.x + g.largeur + 20;
        svg.append(etiquette('p', x, haute, 24, 22));
        fleche('p', null, [[x + 24, haute + 11], [x + 50, haute + 11]], 'p');
        nul('p', x + 54, haute + 16, 'start');
    } else {
        const cible = coin(etat.p);
        const x = cible.x + g.largeur - 50;
        svg.append(etiquette('p', x, haute, 24, 22));
        fleche('p', etat.p, [[x + 12, haute + 22], [x + 12, cible.y]], 'p');
    }
}

// tete on the left of the first block, its way down the left edge to another; p on the left
// of its block, lower.
function pointeursEnColonne({ etat, places, coin, g, fleche, nul, svg, plan }) {
    const premier = places.length === 0 ? { x: g.x0, y: g.y0 } : coin(places[0]);
    svg.append(etiquette('tete', 2, premier.y + 4, 48, 24));
    if (etat.tete === null) {
        fleche('tete', null, [[26, premier.y + 4], [26, premier.y - 16]]);
        nul('tete', 26, premier.y - 21);
    } else {
        const cible = coin(etat.tete);
        if (cible.y === premier.y) {
            fleche('tete', etat.tete, [[50, premier.y + 16], [cible.x, premier.y + 16]]);
        } else {
            fleche('tete', etat.tete, [[10, premier.y + 28], [10, cible.y + 16], [cible.x, cible.y + 16]]);
        }
    }
    if (etat.p === undefined) {
        return;
    }
    if (etat.p === null) {
        const y = plan.hauteur - 40;
        svg.append(etiquette('p', 36, y, 24, 22));
        fleche('p', null, [[60, y + 11], [g.x0 + 20, y + 11]], 'p');
        nul('p', g.x0 + 24, y + 16, 'start');
    } else {
        const cible = coin(etat.p);
        svg.append(etiquette('p', 36, cible.y + 44, 24, 22));
        fleche('p', etat.p, [[60, cible.y + 55], [cible.x, cible.y + 55]], 'p');
    }
}
