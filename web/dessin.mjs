// Draws a list as the pictures of the README draw it: tete, each element with its val, its
// precedent and its suivant, the links between them and null at both ends. After a removal the
// element that left is drawn apart, greyed, and what the removal rewrote (the links, and tete
// when it moved) is drawn in the highlight colour.
//
//   const dessin = creerDessin(svg);
//   dessin.montrer([3, 8], { retire: 7, indice: 1, position: 'interieur' });
//   dessin.montrer([3, 7, 8]);
//
// indice is where the element that left stood; positions: 'seul', 'premier', 'dernier',
// 'interieur'. The drawing lays the elements in a row, or in a column when `vertical` is set
// (where a row would have to shrink its text), or, with `compact`, in a low row of boxes that
// hold their values alone (where the view is low, a phone's with its keyboard open). Its text
// alternative words the list as speech says it: "tete pointe sur 3 ; 3 et 8 sont liés dans
// les deux sens ; après 8, null".

const NS = 'http://www.w3.org/2000/svg';
const LARGEUR = 142; // an element: "val" above, "precedent" and "suivant" below
const HAUTEUR = 50;
const PRECEDENT = 80; // width of the precedent cell

// How wide the row of `n` elements is drawn, for choosing between a row and a column.
export function largeurEnLigne(n) {
    return plan(Array(n).fill(0), false).largeur;
}

export function texteDeListe(valeurs) {
    if (valeurs.length === 0) {
        return 'tete vaut null : la liste est vide';
    }
    const liens = valeurs.slice(1).map((v, i) => `${valeurs[i]} et ${v} sont liés dans les deux sens`);
    return [`tete pointe sur ${valeurs[0]}`, ...liens, `après ${valeurs.at(-1)}, null`].join(' ; ');
}

function noeud(nom, attributs = {}, texte = undefined) {
    const element = document.createElementNS(NS, nom);
    for (const [cle, valeur] of Object.entries(attributs)) {
        element.setAttribute(cle, String(valeur));
    }
    if (texte !== undefined) {
        element.textContent = texte;
    }
    return element;
}

function fleche(x1, y1, x2, y2, vive) {
    return noeud('line', {
        x1,
        y1,
        x2,
        y2,
        class: vive ? 'lien reecrit' : 'lien',
        'marker-end': vive ? 'url(#pointe-reecrite)' : 'url(#pointe)',
    });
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

function boite(x, y, valeur) {
    const g = noeud('g', { class: 'element' });
    g.append(
        noeud('rect', { x, y, width: LARGEUR, height: HAUTEUR / 2, class: 'val' }),
        noeud('rect', { x, y: y + HAUTEUR / 2, width: PRECEDENT, height: HAUTEUR / 2 }),
        noeud('rect', {
            x: x + PRECEDENT,
            y: y + HAUTEUR / 2,
            width: LARGEUR - PRECEDENT,
            height: HAUTEUR / 2,
        }),
    );
    const val = noeud('text', { x: x + LARGEUR / 2, y: y + 18, 'text-anchor': 'middle' });
    val.append(noeud('tspan', { 'font-weight': 'bold' }, 'val'), ` ${valeur}`);
    g.append(
        val,
        noeud('text', { x: x + 5, y: y + 43 }, 'precedent'),
        noeud('text', { x: x + PRECEDENT + 5, y: y + 43 }, 'suivant'),
    );
    return g;
}

// An element of the compact form: its value alone, in a box as high as a line of text.
const COTE = 44;
function boiteCompacte(x, y, valeur) {
    const g = noeud('g', { class: 'element' });
    g.append(
        noeud('rect', { x, y, width: COTE, height: 30, class: 'val' }),
        noeud('text', { x: x + COTE / 2, y: y + 21, 'text-anchor': 'middle', 'font-weight': 'bold' }, String(valeur)),
    );
    return g;
}

function libereCompact(x, y, valeur) {
    const g = noeud('g', { class: 'libere' });
    g.append(
        noeud('rect', { x, y, width: 62, height: 30 }),
        noeud('text', { x: x + 31, y: y + 21, 'text-anchor': 'middle' }, `free ${valeur}`),
    );
    return g;
}

// The compact form: null, the boxes linked both ways, null; tete above the first.
function planCompact(valeurs) {
    const n = valeurs.length;
    const y = 54;
    const x = (i) => 52 + i * (COTE + 36);
    const fin = n === 0 ? 60 : x(n - 1) + COTE;
    return {
        tete: { x: n === 0 ? 0 : x(0) - 5, y: n === 0 ? y - 3 : 0 },
        teteVers: n === 0 ? [54, y + 15, 104, y + 15] : [x(0) + 22, 36, x(0) + 22, y],
        nulls: n === 0 ? [{ x: 134, y: y + 20 }] : [
            { x: 18, y: y + 24 },
            { x: fin + 52, y: y + 20 },
        ],
        elements: valeurs.map((v, i) => ({ x: x(i), y, v })),
        avantPremier: [x(0), y + 20, 38, y + 20],
        suivants: valeurs.slice(1).map((_, i) => [x(i) + COTE, y + 10, x(i + 1), y + 10]),
        precedents: valeurs.slice(1).map((_, i) => [x(i + 1), y + 20, x(i) + COTE, y + 20]),
        apresDernier: [fin, y + 15, fin + 30, y + 15],
        libre: { x: (n === 0 ? 170 : fin + 84), y },
        largeur: (n === 0 ? 170 : fin + 84) + 64,
        hauteur: y + 34,
    };
}

function libere(x, y, valeur) {
    const g = noeud('g', { class: 'libere' });
    g.append(noeud('rect', { x, y, width: 70, height: HAUTEUR }));
    const val = noeud('text', { x: x + 35, y: y + 20, 'text-anchor': 'middle' });
    val.append(noeud('tspan', { 'font-weight': 'bold' }, 'val'), ` ${valeur}`);
    g.append(val, noeud('text', { x: x + 35, y: y + 41, 'text-anchor': 'middle' }, 'free(p)'));
    return g;
}

// The pointer p of the search, on the element of index `indice`, or null: below the element
// in a row, on its right in a column. The drawing grows to hold it.
function dessinerPointeur(p, indice, vertical) {
    const g = noeud('g', { class: 'pointeur', 'data-sur': indice === null ? 'null' : String(p.elements[indice].v) });
    if (indice === null) {
        const x = vertical ? p.largeur - 90 : p.elements.at(-1).x + 60;
        const y = vertical ? p.hauteur - 20 : p.elements.at(-1).y + HAUTEUR + 45;
        g.append(noeud('text', { x, y, 'text-anchor': 'middle' }, 'p = null'));
    } else {
        const e = p.elements[indice];
        if (vertical) {
            const x = e.x + LARGEUR + 50;
            g.append(
                noeud('rect', { x, y: e.y + 10, width: 30, height: 30, rx: 4 }),
                noeud('text', { x: x + 15, y: e.y + 31, 'text-anchor': 'middle' }, 'p'),
                fleche(x, e.y + 25, e.x + LARGEUR + 2, e.y + 25, true),
            );
        } else {
            const milieu = e.x + LARGEUR / 2;
            const bas = e.y + HAUTEUR;
            g.append(
                noeud('rect', { x: milieu - 15, y: bas + 30, width: 30, height: 30, rx: 4 }),
                noeud('text', { x: milieu, y: bas + 51, 'text-anchor': 'middle' }, 'p'),
                fleche(milieu, bas + 30, milieu, bas + 2, true),
            );
        }
    }
    return g;
}

// Where everything goes: the box of tete, each element's corner, and the links as segments.
function plan(valeurs, vertical) {
    const n = valeurs.length;
    if (vertical) {
        const x = 80;
        const y = (i) => 60 + i * 95;
        const fin = n === 0 ? 60 : y(n - 1) + HAUTEUR;
        return {
            tete: { x: 0, y: n === 0 ? 42 : y(0) + 7 },
            teteVers: n === 0 ? [54, 60, 120, 60] : [54, y(0) + 25, x, y(0) + 25],
            nulls: n === 0 ? [{ x: 150, y: 65 }] : [
                { x: x + 40, y: 22 },
                { x: x + 111, y: fin + 50 },
            ],
            elements: valeurs.map((v, i) => ({ x, y: y(i), v })),
            avantPremier: [x + 40, y(0), x + 40, 28],
            suivants: valeurs.slice(1).map((_, i) => [x + 111, y(i) + HAUTEUR, x + 111, y(i + 1)]),
            precedents: valeurs
                .slice(1)
                .map((_, i) => [x + 40, y(i + 1), x + 40, y(i) + HAUTEUR]),
            apresDernier: [x + 111, fin, x + 111, fin + 34],
            libre: { x: x + LARGEUR + 40, y: 60 },
            largeur: x + LARGEUR + 130,
            hauteur: Math.max(fin + 70, 180),
        };
    }
    const y = 70;
    const x = (i) => 90 + i * (LARGEUR + 44);
    const fin = n === 0 ? 60 : x(n - 1) + LARGEUR;
    return {
        tete: { x: n === 0 ? 0 : 90 + 44, y: n === 0 ? y : 0 },
        teteVers: n === 0 ? [54, y + 18, 120, y + 18] : [x(0) + 71, 36, x(0) + 71, y],
        nulls: n === 0 ? [{ x: 150, y: y + 23 }] : [
            { x: 25, y: y + 48 },
            { x: fin + 52, y: y + 36 },
        ],
        elements: valeurs.map((v, i) => ({ x: x(i), y, v })),
        avantPremier: [x(0), y + 44, 45, y + 44],
        suivants: valeurs.slice(1).map((_, i) => [x(i) + LARGEUR, y + 31, x(i + 1), y + 31]),
        precedents: valeurs.slice(1).map((_, i) => [x(i + 1), y + 44, x(i) + LARGEUR, y + 44]),
        apresDernier: [fin, y + 31, fin + 34, y + 31],
        libre: { x: (n === 0 ? 200 : fin + 90), y },
        largeur: (n === 0 ? 200 : fin + 90) + 80,
        hauteur: y + HAUTEUR + 20,
    };
}

export function creerDessin(svg) {
    return {
        montrer(valeurs, { retire, indice, position, vertical = false, compact = false, pointeur, reecrits } = {}) {
            const p = compact ? planCompact(valeurs) : plan(valeurs, vertical);
            if (pointeur !== undefined) {
                p.largeur += vertical ? 90 : 0;
                p.hauteur += vertical ? 0 : 70;
            }
            const vif = {
                // tete moves when the first element goes, and so does its arrow.
                tete: position === 'seul' || position === 'premier',
                avantPremier: position === 'premier',
                apresDernier: position === 'dernier',
                // An inner removal rewrites the two links between the neighbours it joins.
                voisins: position === 'interieur' ? indice : -1,
                suivants: new Set(),
                precedents: new Set(),
            };
            // The links of the list as it is, named one by one (a step of the removal).
            const n = valeurs.length;
            for (const r of reecrits ?? []) {
                if (r.lien === 'tete') {
                    vif.tete = true;
                } else if (r.lien === 'precedent') {
                    if (r.de === 0) {
                        vif.avantPremier = true;
                    } else {
                        vif.precedents.add(r.de - 1);
                    }
                } else if (r.de === n - 1) {
                    vif.apresDernier = true;
                } else {
                    vif.suivants.add(r.de);
                }
            }
            svg.replaceChildren();
            // A margin on every side, for the strokes of what touches the edge.
            svg.setAttribute('viewBox', `-4 -4 ${p.largeur + 8} ${p.hauteur + 8}`);
            // Never drawn larger than a quarter above its own size.
            svg.style.maxWidth = `${Math.round(p.largeur * 1.25)}px`;
            svg.classList.toggle('compact', compact);
            svg.setAttribute('role', 'img');
            svg.setAttribute('aria-label', texteDeListe(valeurs));
            const defs = noeud('defs');
            defs.append(pointe('pointe', 'pointe'), pointe('pointe-reecrite', 'pointe reecrite'));
            svg.append(defs);

            const tete = noeud('g', { class: vif.tete ? 'tete reecrit' : 'tete' });
            tete.append(
                noeud('rect', { x: p.tete.x, y: p.tete.y, width: 54, height: 36, rx: 6 }),
                noeud('text', { x: p.tete.x + 27, y: p.tete.y + 23, 'text-anchor': 'middle' }, 'tete'),
            );
            svg.append(tete, fleche(...p.teteVers, vif.tete));
            for (const nul of p.nulls) {
                svg.append(noeud('text', { x: nul.x, y: nul.y, 'text-anchor': 'middle', class: 'null' }, 'null'));
            }
            for (const e of p.elements) {
                svg.append(compact ? boiteCompacte(e.x, e.y, e.v) : boite(e.x, e.y, e.v));
            }
            if (valeurs.length > 0) {
                svg.append(fleche(...p.avantPremier, vif.avantPremier));
                p.suivants.forEach((s, i) => svg.append(fleche(...s, vif.voisins === i + 1 || vif.suivants.has(i))));
                p.precedents.forEach((s, i) => svg.append(fleche(...s, vif.voisins === i + 1 || vif.precedents.has(i))));
                svg.append(fleche(...p.apresDernier, vif.apresDernier));
            }
            if (retire !== undefined) {
                svg.append((compact ? libereCompact : libere)(p.libre.x, p.libre.y, retire));
            }
            if (pointeur !== undefined) {
                svg.append(dessinerPointeur(p, pointeur, vertical && !compact));
            }
        },
    };
}
