// What a drawing of the page draws, read back from its data-* and checked against its
// geometry, in the page itself: lireLeDessin is handed to the browser as its source,
// `(${lireLeDessin})('#dessin-pas')`, and gives plain data back.
//
//   { blocs: [{ bloc: 0, val: 3, libere: false }, ...],                  // sorted by bloc
//     fleches: [{ de: '2.precedent', vers: '0', reecrit: true }, ...],   // sorted by de
//     fautes: ['2.precedent: starts outside its cell', ...],            // empty when all hold
//     traits: { p: 'rgb(...) 1.5px 4px, 3px', reecrit: '...' } }
//
// The geometry that must hold: each arrow starts on its field's cell (or the label of tete or
// p) and ends on the box of the block it names, or, for null, on its own null mark, outside
// every block; no arrow runs over a text; no text of a block is smaller than `lettresMin` px
// on screen.

export function lireLeDessin(selecteur, lettresMin = 0) {
    const svg = document.querySelector(selecteur);
    const MARGE = 2.5;
    const boite = (element) => element.getBoundingClientRect();
    const dans = (point, b, marge = MARGE) =>
        point.x >= b.left - marge && point.x <= b.right + marge && point.y >= b.top - marge && point.y <= b.bottom + marge;
    const ecran = (trait, longueur) => {
        const local = trait.getPointAtLength(longueur);
        const point = new DOMPoint(local.x, local.y).matrixTransform(trait.getScreenCTM());
        return { x: point.x, y: point.y };
    };
    const blocs = [...svg.querySelectorAll('[data-bloc]')].map((g) => ({
        bloc: Number(g.dataset.bloc),
        val: Number(g.dataset.val),
        libere: g.hasAttribute('data-libere'),
    }));
    const fautes = [];
    const fleches = [];
    const traits = {};
    const textes = [...svg.querySelectorAll('text')].map((t) => ({ quoi: t.textContent, b: boite(t) }));
    for (const trait of svg.querySelectorAll('[data-de]')) {
        const { de, vers } = trait.dataset;
        const reecrit = trait.hasAttribute('data-reecrit');
        fleches.push({ de, vers, reecrit });
        if (!['line', 'path', 'polyline'].includes(trait.tagName)) {
            fautes.push(`${de}: drawn as a ${trait.tagName}`);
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
            fautes.push(`${de}: no cell or label to start from`);
        } else if (!dans(depart, boite(source))) {
            fautes.push(`${de}: starts outside its cell or label`);
        }
        const blocsVus = [...svg.querySelectorAll('[data-bloc]')].map((g) => ({ n: g.dataset.bloc, b: boite(g) }));
        if (vers === 'null') {
            const nul = svg.querySelector(`[data-nul="${de}"]`);
            if (nul === null) {
                fautes.push(`${de}: null with no null mark`);
            } else {
                const b = boite(nul);
                const pres = dans(arrivee, b, 14);
                if (!pres) {
                    fautes.push(`${de}: ends away from its null mark`);
                }
                if (blocsVus.some(({ b: bb }) => dans({ x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2 }, bb, 0))) {
                    fautes.push(`${de}: its null mark sits on a block`);
                }
            }
        } else {
            const cible = svg.querySelector(`[data-bloc="${vers}"]`);
            if (cible === null) {
                fautes.push(`${de}: points to block ${vers}, which is not drawn`);
            } else if (!dans(arrivee, boite(cible))) {
                fautes.push(`${de}: ends outside block ${vers}`);
            }
        }
        // No arrow runs over a text, a null mark included, its own too.
        for (let l = 0; l <= longueur; l += 2) {
            const point = ecran(trait, l);
            const touche = textes.find(({ b }) => dans(point, b, -1));
            if (touche !== undefined) {
                fautes.push(`${de}: crosses the text "${touche.quoi}"`);
                break;
            }
        }
        const style = getComputedStyle(trait);
        const genre = de === 'p' ? 'p' : reecrit ? 'reecrit' : 'lien';
        traits[genre] = `${style.stroke} ${style.strokeWidth} ${style.strokeDasharray}`;
    }
    for (const texte of svg.querySelectorAll('[data-bloc] text')) {
        const hauteur = boite(texte).height;
        if (hauteur > 0 && hauteur < lettresMin) {
            fautes.push(`a label of ${hauteur.toFixed(1)} px`);
        }
    }
    fleches.sort((a, b) => (a.de < b.de ? -1 : a.de > b.de ? 1 : 0));
    blocs.sort((a, b) => a.bloc - b.bloc);
    return { blocs, fleches, fautes, traits };
}

// The arrows that a state of tas.mjs must be drawn with, in lireLeDessin's terms.
export function flechesAttendues(pointeurs, reecrits = []) {
    return pointeurs
        .map(({ de, vers }) => ({ de, vers: vers === null ? 'null' : String(vers), reecrit: reecrits.includes(de) }))
        .sort((a, b) => (a.de < b.de ? -1 : a.de > b.de ? 1 : 0));
}
