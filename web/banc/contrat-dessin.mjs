// What a drawing of the page draws, read back from its data-* and checked against its
// geometry, in the page itself: lireLeDessin is handed to the browser as its source,
// `(${lireLeDessin})('#dessin-pas')`, and gives plain data back.
//
//   { blocs: [{ bloc: 0, nom: 'b0', val: 3, libere: false }, ...],       // sorted by bloc
//     fleches: [{ de: '2.precedent', vers: '0', reecrit: true }, ...],   // sorted by de
//     marques: { cePas: '2.precedent', suivi: null, compare: null, comparaison: null,
//                fantome: { de: '2.precedent', vers: '1' } },
//     rangs: [[0, 1, 2]],          // the blocks drawn, row by row, left to right
//     plus: '4 6',                 // a window's blocks left out before and after, or null
//     fautes: ['2.precedent: starts outside its cell', ...],            // empty when all hold
//     traits: { p: 'rgb(...) 1.5px 4px, 3px', reecrit: '...' } }
//
// The geometry that must hold:
//  - each arrow, the ghost's too, starts on its field's cell (or the label of tete or p);
//  - one that points to a block ends on the block's outline, at the middle of the side it
//    arrives on; one to null near its own null mark, outside every block; one to a block out
//    of the window near its sign;
//  - no arrow runs over a text;
//  - each value's text lies inside its val cell, each block's name inside its block;
//  - a block given back shows no value, only "?";
//  - the blocks lie in rows: one y per row, left to right in the order of the places;
//  - everything drawn lies inside the drawing's box, and the drawing is not cut by a box
//    around it;
//  - no value nor block name under `lettresMin` px on screen, no other text under
//    `lettresMin - 1` px.

export function lireLeDessin(selecteur, lettresMin = 0) {
    const svg = document.querySelector(selecteur);
    const MARGE = 2.5;
    const boite = (element) => element.getBoundingClientRect();
    const dans = (point, b, marge = MARGE) =>
        point.x >= b.left - marge && point.x <= b.right + marge && point.y >= b.top - marge && point.y <= b.bottom + marge;
    const contient = (grand, petit, marge = 0.5) =>
        petit.left >= grand.left - marge && petit.right <= grand.right + marge && petit.top >= grand.top - marge && petit.bottom <= grand.bottom + marge;
    const ecran = (trait, longueur) => {
        const local = trait.getPointAtLength(longueur);
        const point = new DOMPoint(local.x, local.y).matrixTransform(trait.getScreenCTM());
        return { x: point.x, y: point.y };
    };
    const fautes = [];
    const groupes = [...svg.querySelectorAll('[data-bloc]')];
    const blocs = groupes.map((g) => ({
        bloc: Number(g.dataset.bloc),
        nom: g.dataset.nom,
        val: Number(g.dataset.val),
        libere: g.hasAttribute('data-libere'),
    }));
    for (const g of groupes) {
        const qui = `block ${g.dataset.bloc}`;
        const cellule = g.querySelector('[data-champ="val"]');
        const valeur = g.querySelector('text.valeur');
        const nom = [...g.querySelectorAll('text')].find((t) => t.textContent === g.dataset.nom);
        if (nom === undefined) {
            fautes.push(`${qui}: its name ${g.dataset.nom} is not shown`);
        } else if (!contient(boite(g), boite(nom))) {
            fautes.push(`${qui}: its name lies outside it`);
        }
        if (g.hasAttribute('data-libere')) {
            if (valeur !== null || [...g.querySelectorAll('text')].some((t) => t !== nom && t.textContent !== '?')) {
                fautes.push(`${qui}: given back, it still shows its fields' values`);
            }
        } else if (valeur === null || valeur.textContent !== g.dataset.val) {
            fautes.push(`${qui}: its value ${g.dataset.val} is not shown`);
        } else if (!contient(boite(cellule), boite(valeur))) {
            fautes.push(`${qui}: its value's text overflows its val cell`);
        }
    }
    // The rows: blocks of one row share their top, and the places run left to right, then on.
    const rangs = [];
    for (const g of groupes.slice().sort((a, b) => boite(a).top - boite(b).top || boite(a).left - boite(b).left)) {
        const b = boite(g);
        const rang = rangs.at(-1);
        if (rang !== undefined && Math.abs(rang.haut - b.top) < 1) {
            rang.blocs.push(Number(g.dataset.bloc));
        } else {
            rangs.push({ haut: b.top, blocs: [Number(g.dataset.bloc)] });
        }
    }

    const fleches = [];
    const traits = {};
    let fantome = null;
    const textes = [...svg.querySelectorAll('text')].map((t) => ({ quoi: t.textContent, b: boite(t) }));
    const blocsVus = groupes.map((g) => ({ n: g.dataset.bloc, b: boite(g) }));
    for (const trait of svg.querySelectorAll('[data-de], [data-fantome]')) {
        const estFantome = trait.hasAttribute('data-fantome');
        const de = estFantome ? trait.dataset.fantome : trait.dataset.de;
        const { vers } = trait.dataset;
        const qui = estFantome ? `the ghost of ${de}` : de;
        const reecrit = trait.hasAttribute('data-reecrit');
        if (estFantome) {
            fantome = { de, vers };
        } else {
            fleches.push({ de, vers, reecrit });
        }
        if (!['line', 'path', 'polyline'].includes(trait.tagName)) {
            fautes.push(`${qui}: drawn as a ${trait.tagName}`);
            continue;
        }
        const longueur = trait.getTotalLength();
        const depart = ecran(trait, 0);
        const arrivee = ecran(trait, longueur);
        let source;
        if (de === 'tete' || de === 'p') {
            source = svg.querySelector(`[data-pointeur="${de}"] rect`);
        } else {
            const [n, champ] = de.split('.');
            source = svg.querySelector(`[data-bloc="${n}"] [data-champ="${champ}"]`);
        }
        if (source === null) {
            fautes.push(`${qui}: no cell or label to start from`);
        } else if (!dans(depart, boite(source))) {
            fautes.push(`${qui}: starts outside its cell or label`);
        }
        const marque = vers === 'null' ? svg.querySelector(`[data-nul="${de}"]`) : svg.querySelector(`[data-hors="${de}"]`);
        const cible = vers === 'null' ? null : svg.querySelector(`[data-bloc="${vers}"]`);
        if (cible !== null) {
            // On the outline, at the middle of a side.
            const b = boite(cible);
            const milieux = [[b.left, (b.top + b.bottom) / 2], [b.right, (b.top + b.bottom) / 2], [(b.left + b.right) / 2, b.top], [(b.left + b.right) / 2, b.bottom]];
            if (!milieux.some(([x, y]) => Math.hypot(arrivee.x - x, arrivee.y - y) <= 3)) {
                fautes.push(`${qui}: ends at ${arrivee.x.toFixed(0)},${arrivee.y.toFixed(0)}, not at the middle of a side of block ${vers}`);
            }
        } else if (estFantome && vers === 'null') {
            // A ghost of null has no mark of its own: it ends where its link's null did.
        } else if (marque === null) {
            fautes.push(`${qui}: ${vers === 'null' ? 'null with no null mark' : `points to block ${vers}, which is neither drawn nor signed`}`);
        } else {
            const b = boite(marque);
            if (!dans(arrivee, b, 14)) {
                fautes.push(`${qui}: ends away from its mark`);
            }
            if (blocsVus.some(({ b: bb }) => dans({ x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2 }, bb, 0))) {
                fautes.push(`${qui}: its mark sits on a block`);
            }
        }
        // No arrow runs over a text, a null mark included, its own too.
        for (let l = 0; l <= longueur; l += 2) {
            const point = ecran(trait, l);
            const touche = textes.find(({ b }) => dans(point, b, -1));
            if (touche !== undefined) {
                fautes.push(`${qui}: crosses the text "${touche.quoi}"`);
                break;
            }
        }
        const style = getComputedStyle(trait);
        const genre = estFantome ? 'fantome' : de === 'p' ? 'p' : trait.classList.contains('ce-pas') ? 'cePas'
            : trait.classList.contains('suivi') ? 'suivi' : reecrit ? 'reecrit' : 'lien';
        traits[genre] = `${style.stroke} ${style.strokeWidth} ${style.strokeDasharray} ${style.opacity}`;
    }

    // Everything inside the drawing's box, and that box not cut by one around it.
    const cadre = boite(svg);
    for (const partie of svg.querySelectorAll('[data-bloc], [data-pointeur], [data-de], [data-fantome], text')) {
        if (!contient(cadre, boite(partie), 1)) {
            fautes.push(`${partie.dataset.bloc ?? partie.dataset.pointeur ?? partie.dataset.de ?? partie.textContent}: drawn outside the drawing's box`);
        }
    }
    for (let parent = svg.parentElement; parent !== null && parent !== document.body; parent = parent.parentElement) {
        if (getComputedStyle(parent).overflow !== 'visible' && !contient(boite(parent), cadre, 1)) {
            fautes.push(`the drawing is cut by its box #${parent.id || parent.className}`);
        }
    }
    // The size of each text on screen: its font's, as the drawing's scale renders it.
    const echelle = svg.getScreenCTM()?.a ?? 1;
    for (const texte of svg.querySelectorAll('text')) {
        const taille = parseFloat(getComputedStyle(texte).fontSize) * echelle;
        const principal = texte.classList.contains('valeur') || texte.classList.contains('nom-bloc');
        const min = principal ? lettresMin : lettresMin - 1;
        if (taille < min - 0.05) {
            fautes.push(`"${texte.textContent}" at ${taille.toFixed(1)} px`);
        }
    }
    const attribut = (s, a) => svg.querySelector(s)?.getAttribute(a) ?? null;
    const marques = {
        cePas: attribut('[data-ce-pas]', 'data-de'),
        suivi: attribut('[data-suivi]', 'data-de'),
        compare: svg.querySelector('[data-compare]')?.closest('[data-bloc]').dataset.bloc ?? null,
        comparaison: attribut('[data-comparaison]', 'data-comparaison'),
        fantome,
    };
    fleches.sort((a, b) => (a.de < b.de ? -1 : a.de > b.de ? 1 : 0));
    blocs.sort((a, b) => a.bloc - b.bloc);
    return { blocs, fleches, marques, rangs: rangs.map((r) => r.blocs), plus: attribut('[data-plus]', 'data-plus'), fautes, traits };
}

// The arrows that a state of tas.mjs must be drawn with, in lireLeDessin's terms.
export function flechesAttendues(pointeurs, reecrits = []) {
    return pointeurs
        .map(({ de, vers }) => ({ de, vers: vers === null ? 'null' : String(vers), reecrit: reecrits.includes(de) }))
        .sort((a, b) => (a.de < b.de ? -1 : a.de > b.de ? 1 : 0));
}

// The marks that a step of pas.mjs must be drawn with, in lireLeDessin's terms.
export function marquesAttendues(pas) {
    return {
        cePas: pas?.reecrit ?? null,
        suivi: pas?.suivi ?? null,
        compare: pas?.compare === undefined ? null : String(pas.compare.bloc),
        comparaison: pas?.compare?.texte ?? null,
        fantome: pas?.fantome === undefined ? null : { de: pas.fantome.de, vers: String(pas.fantome.vers) },
    };
}
