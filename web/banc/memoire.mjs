// Reads the steps of each removal from the memory accesses of the traced twin (jumeau.mjs): the
// elements visited, where the search stopped and why, each link rewritten with its old and new
// value, and the block released; and each list that afficher read. Nothing here knows the rule
// of supprimerElement: what it gives is what the compiled program did in its memory.
//
//   const trace = creerTrace();          // its importations go to executer() with the twin
//   ... the program runs ...
//   const lu = lirePas(trace.evenements, sites);
//   lu.removals[k] = { visites: [3, 7], arret: 'trouve' | 'superieur' | 'fin-de-liste',
//                      vus: [{ bloc: 0, val: 3 }, ...],       // each block whose val was read
//                      suivis: [{ de: 'tete', vers: 0 }, ...], // the link p followed to each,
//                                                              // and to null at the end
//                      reecritures: [{ champ: '8.precedent', ancien: '7', nouveau: '3',
//                                      de: '2.precedent', ancienBloc: 1 }, ...],
//                      libere: 7 | null, rendu: 1 | null,     // the block given back, its rank
//                      lusApresFree: 0 }                      // accesses of the program or of
//                                                              // afficher to a block given back
//   lu.listes[k]   = the values that afficher read on its k-th call
//
// The facts that it relies on, each checked, with a message that names it when it fails:
//  1. The field offsets: an element is val (4 bytes) at 0, precedent at 4 and suivant at 8,
//     pointers being 4 bytes in wasm32. An 8-byte access is read as the two fields that it
//     covers, since the compiler joins the stores of neighbouring fields.
//  2. main's first stores: before main first calls afficher, it fills the three blocks of the
//     list 3, 7, 8 with stores of its own at those offsets.
//  3. tete in memory: main keeps tete in a slot of memory, since its address is handed to
//     afficher, and afficher starts each display by loading that slot, before it reads any
//     block (what it loads before, such as the state of standard output, is not the list's).
//  4. The allocator's names: a block goes back through dlfree (dlmalloc's free, or free),
//     which reads the head of the chunk, in the 8 bytes below the block.
//  5. No LTO: afficher is a function of its own, and the removal's code is in main or in
//     functions named supprimerElement or detacher, where the compiler left it.
//  6. The ranks of allocation: main allocates the blocks of 3, 7 and 8 in that order, and the
//     allocator gives a fresh heap's blocks at increasing addresses, so a block's rank is its
//     place among the three addresses.
//
// Each removal also gives `etats`, the memory after each store to a field of a block or to
// tete, and `apres`, the memory once the answer is done, both as states of tas.mjs without p:
// { tete, blocs: [{ bloc, val, precedent, suivant, libere }] }, a block being its rank.

const VAL = 0;
const PRECEDENT = 4;
const SUIVANT = 8;

class FaitManquant extends Error {
    constructor(fait, detail) {
        super(`the reader of the traced twin relies on ${fait}, which no longer holds: ${detail}`);
    }
}

// The imports that the twin calls at each load and store, and the events that they record in
// the order the accesses happen: { genre: 'L' or 'S', site, adresse, octets, valeur }.
export function creerTrace() {
    const evenements = [];
    const enCours = new Map(); // site -> the access whose value is still to come
    const pointeur = (genre) => (site, octets, decalage, base) => {
        enCours.set(site, { genre, site, adresse: base + decalage, octets });
        return base;
    };
    const valeur = (site, v) => {
        const acces = enCours.get(site);
        enCours.delete(site);
        if (typeof v === 'bigint') {
            // An 8-byte access is the two 4-byte fields that it covers, low one first.
            evenements.push({ ...acces, octets: 4, valeur: Number(BigInt.asIntN(32, v)) });
            evenements.push({ ...acces, adresse: acces.adresse + 4, octets: 4, valeur: Number(BigInt.asIntN(32, v >> 32n)) });
        } else {
            evenements.push({ ...acces, valeur: v });
        }
        return v;
    };
    return {
        evenements,
        importations: {
            load_ptr: pointeur('L'),
            store_ptr: pointeur('S'),
            load_val_i32: valeur,
            load_val_i64: valeur,
            load_val_f32: valeur,
            load_val_f64: valeur,
            store_val_i32: valeur,
            store_val_i64: valeur,
            store_val_f32: valeur,
            store_val_f64: valeur,
        },
    };
}

// What a site's function is to the reader.
function role(nom) {
    if (nom === undefined) {
        return 'autre';
    }
    // The program's removal, or a classic mistake's in its place (fautes/), whose detacher the
    // compiler inlines into it.
    if (nom === 'main' || /^((\(anonymous namespace\)::)?(supprimerElement|detacher)|fautes::\w+)\(/.test(nom)) {
        return 'programme';
    }
    if (nom.startsWith('afficher(')) {
        return 'afficher';
    }
    return nom === 'dlfree' || nom === 'free' ? 'free' : 'autre';
}

// The memory as the reader follows it: the blocks, by their addresses in the order of their
// ranks; tete's slot, holding `tete`; the words stored so far (`champs`, address to value); the
// blocks released. rang and nom name an address as a block's rank or value, cliche gives the
// state of tas.mjs that the memory holds now.
function contexte(parAdresse, slot, champs, tete) {
    const memoire = new Map(champs);
    memoire.set(slot, tete);
    const liberes = new Set();
    const rang = (adresse) => (adresse === 0 ? null : parAdresse.indexOf(adresse));
    const nom = (adresse) => (adresse === 0 ? 'null' : String(memoire.get(adresse + VAL)));
    const cliche = () => ({
        tete: rang(memoire.get(slot)),
        blocs: parAdresse.map((a, bloc) => ({
            bloc,
            val: memoire.get(a + VAL),
            precedent: rang(memoire.get(a + PRECEDENT)),
            suivant: rang(memoire.get(a + SUIVANT)),
            libere: liberes.has(bloc),
        })),
    });
    return { blocs: parAdresse, slot, memoire, liberes, rang, nom, cliche };
}

// One removal, from the accesses between two displays (`tranche`): the elements visited, the
// stop and its reason, each rewrite with its old and new value, the block released, and the
// memory after each store to a field or to tete. `ctx` holds the memory as the accesses
// before left it, which this reading brings up to date.
function lireUnRetrait(tranche, { blocs, slot, memoire, liberes, rang, nom, cliche }) {
    const visites = [];
    const vus = [];
    const suivis = [];
    const reecritures = [];
    const etats = [];
    let suivantNul = false;
    let libere = null;
    let rendu = null;
    let lusApresFree = 0;
    // Each access of the program or of afficher to a block given back, and each of the program's
    // to the first words of memory, where a field of a null pointer lies.
    const acces = [];
    const nuls = [];
    let dernierVisite = null;
    // The pointers that the removal loaded, in order: tete's slot, or a block's suivant, and
    // the address that each held. The compiler may load a block's suivant before its val.
    const charges = [];
    const dansUnBloc = (adresse) => blocs.find((a) => adresse >= a && adresse < a + 12);
    const champDe = (decalage) => ({ [VAL]: 'val', [PRECEDENT]: 'precedent', [SUIVANT]: 'suivant' })[decalage];
    for (const e of tranche) {
        if (e.role === 'free' && libere === null) {
            const b = blocs.find((a) => e.adresse >= a - 8 && e.adresse < a);
            if (b !== undefined) {
                libere = memoire.get(b + VAL);
                rendu = rang(b);
                liberes.add(rang(b));
                continue;
            }
        }
        // A block given back is the allocator's: the program and afficher never touch it again.
        const dedans = dansUnBloc(e.adresse);
        if ((e.role === 'programme' || e.role === 'afficher') && dedans !== undefined && liberes.has(rang(dedans))) {
            lusApresFree += 1;
            acces.push({ genre: e.genre === 'L' ? 'lecture' : 'ecriture', qui: e.role, bloc: rang(dedans), champ: champDe(e.adresse - dedans) });
            continue;
        }
        if (e.role === 'programme' && e.adresse < 12) {
            nuls.push({ genre: e.genre === 'L' ? 'lecture' : 'ecriture', champ: champDe(e.adresse) });
        }
        if (e.role !== 'programme') {
            continue;
        }
        const champ = blocs.includes(e.adresse - VAL) ? 'val' : blocs.includes(e.adresse - PRECEDENT) ? 'precedent' : blocs.includes(e.adresse - SUIVANT) ? 'suivant' : e.adresse === slot ? 'tete' : null;
        if (champ === null) {
            continue;
        }
        if (e.genre === 'L') {
            // A visit is a block whose value is read, once however many times it is read in a
            // row: two neighbours may hold the same value. The link that p followed to it is
            // a load of the pointer that held its address: tete's slot first, then the
            // suivant of the block visited before.
            if (champ === 'val' && dernierVisite !== e.adresse) {
                const depuis = dernierVisite;
                dernierVisite = e.adresse;
                visites.push(e.valeur);
                vus.push({ bloc: rang(e.adresse), val: e.valeur });
                const lien = charges.find((c) => c.valeur === e.adresse && (depuis === null ? c.champ === 'tete' : c.champ === `${rang(depuis)}.suivant`));
                suivis.push(lien === undefined ? null : { de: lien.champ, vers: rang(e.adresse) });
            }
            if (champ === 'tete' || champ === 'suivant') {
                charges.push({ champ: champ === 'tete' ? 'tete' : `${rang(e.adresse - SUIVANT)}.suivant`, valeur: e.valeur });
            }
            suivantNul ||= champ === 'suivant' && e.valeur === 0;
        } else if (champ !== 'val') {
            const base = champ === 'tete' ? null : e.adresse - (champ === 'precedent' ? PRECEDENT : SUIVANT);
            reecritures.push({
                champ: champ === 'tete' ? 'tete' : `${memoire.get(base + VAL)}.${champ}`,
                ancien: nom(memoire.get(e.adresse)),
                nouveau: nom(e.valeur),
                de: champ === 'tete' ? 'tete' : `${rang(base)}.${champ}`,
                ancienBloc: rang(memoire.get(e.adresse)),
            });
            memoire.set(e.adresse, e.valeur);
            etats.push(cliche());
        }
    }
    const arret = reecritures.length > 0 ? 'trouve' : suivantNul ? 'fin-de-liste' : 'superieur';
    // At the end of the list, p followed the last block's suivant, null.
    if (arret === 'fin-de-liste' && dernierVisite !== null) {
        const lien = charges.find((c) => c.valeur === 0 && c.champ === `${rang(dernierVisite)}.suivant`);
        suivis.push(lien === undefined ? null : { de: lien.champ, vers: null });
    }
    return { visites, vus, suivis, arret, reecritures, libere, rendu, lusApresFree, acces, nuls, etats, apres: cliche() };
}

export function lirePas(evenements, sites) {
    const noms = new Set(Object.values(sites));
    if (![...noms].some((nom) => nom.startsWith('afficher('))) {
        throw new FaitManquant('fact 5, no LTO', 'no site is in a function afficher of its own');
    }
    if (!noms.has('dlfree') && !noms.has('free')) {
        throw new FaitManquant("fact 4, the allocator's names", 'no site is in dlfree or free');
    }
    const acces = evenements.map((e) => ({ ...e, role: role(sites[e.site]) }));
    const premierAfficher = acces.findIndex((e) => e.role === 'afficher');
    if (premierAfficher < 0) {
        throw new FaitManquant('fact 5, no LTO', 'afficher made no access');
    }

    // Facts 1 and 2: the three blocks, from main's first stores.
    const debut = acces.slice(0, premierAfficher).filter((e) => e.role === 'programme' && e.genre === 'S');
    const champs = new Map();
    for (const e of debut) {
        champs.set(e.adresse, e.valeur);
    }
    // A block is where a store of 3, 7 or 8 has two stores after it, 4 and 8 bytes on.
    const blocs = [...champs.keys()]
        .filter((a) => [3, 7, 8].includes(champs.get(a + VAL)) && champs.has(a + PRECEDENT) && champs.has(a + SUIVANT));
    const bloc = (v) => blocs.find((a) => champs.get(a + VAL) === v);
    const [b3, b7, b8] = [3, 7, 8].map(bloc);
    const attendu = [[b3, 0, b7], [b7, b3, b8], [b8, b7, 0]];
    if (blocs.length !== 3 || attendu.some(([a, p, s]) => a === undefined || champs.get(a + PRECEDENT) !== p || champs.get(a + SUIVANT) !== s)) {
        throw new FaitManquant("facts 1 and 2, the field offsets and main's first stores",
            'the stores before afficher do not fill three blocks with 3, 7, 8 linked both ways at offsets 0, 4 and 8');
    }
    // Fact 3: tete's slot, stored with the block of 3 and loaded first by afficher.
    const dansUnBloc = (adresse) => blocs.some((a) => adresse >= a && adresse < a + 12);
    const slot = debut.find((e) => e.valeur === b3 && !dansUnBloc(e.adresse))?.adresse;
    const premierLu = acces
        .slice(premierAfficher)
        .find((e) => e.role === 'afficher' && (e.adresse === slot || dansUnBloc(e.adresse)));
    if (slot === undefined || premierLu === undefined || premierLu.genre !== 'L' || premierLu.adresse !== slot) {
        throw new FaitManquant('fact 3, tete in memory', 'no slot holds the block of 3 before afficher, or afficher does not load it first');
    }
    if (!(b3 < b7 && b7 < b8)) {
        throw new FaitManquant('fact 6, the ranks of allocation', 'the blocks of 3, 7 and 8 do not lie at increasing addresses');
    }
    const ctx = contexte([b3, b7, b8], slot, champs, b3);

    // Each display starts with afficher's load of tete's slot; between two of them, the
    // removal of one answer.
    const departs = acces.flatMap((e, i) => (e.role === 'afficher' && e.genre === 'L' && e.adresse === slot ? [i] : []));
    const listes = [];
    const removals = [];
    for (let k = 0; k < departs.length; k++) {
        const tranche = acces.slice(departs[k], departs[k + 1] ?? acces.length);
        listes.push(tranche.filter((e) => e.role === 'afficher' && e.genre === 'L' && blocs.includes(e.adresse - VAL)).map((e) => e.valeur));
        if (k + 1 === departs.length) {
            break;
        }
        removals.push(lireUnRetrait(tranche, ctx));
    }
    return { blocs, slot, removals, listes };
}

// The same reading, from the replay's steps (pas.mjs), for comparison.
export function selonLeRejeu(pas) {
    const formes = pas.map((p) => p.forme.split(' '));
    const reecritures = pas.filter((p) => p.reecrit !== undefined).map((p) => {
        const [g, champ, ancien, nouveau] = p.forme.split(' ');
        const lu = g === 'tete' ? { champ: 'tete', ancien: champ, nouveau: ancien } : { champ, ancien, nouveau };
        // The ghost of the step: the link that it rewrote, and where that pointed before.
        return { ...lu, de: p.fantome?.de, ancienBloc: p.fantome?.vers };
    });
    const libere = formes.find(([g]) => g === 'libere');
    // The values compared, one block after another: what the steps mark, each block once.
    const vus = [];
    for (const p of pas.filter((x) => x.compare !== undefined)) {
        const val = Number(p.compare.texte.split(' ')[0]);
        if (vus.at(-1)?.bloc !== p.compare.bloc) {
            vus.push({ bloc: p.compare.bloc, val });
        }
    }
    return {
        visites: formes.filter(([g]) => g === 'visite').map(([, v]) => Number(v)),
        vus,
        suivis: pas.filter((p) => p.suivi !== undefined).map((p) => ({ de: p.suivi, vers: p.etat.p })),
        arret: formes.some(([g, , , r]) => g === 'egal' && r === 'oui') ? 'trouve' : formes.some(([g]) => g === 'fin-de-liste') ? 'fin-de-liste' : 'superieur',
        reecritures,
        libere: libere === undefined ? null : Number(libere[1]),
        rendu: pas.find((p) => p.rendu !== undefined)?.rendu ?? null,
        lusApresFree: 0,
        acces: [],
        nuls: [],
    };
}

// What a classic mistake's replay (pas.mjs's rejouerLeCode) says that the memory must show of
// one removal, for comparison with lireLabo's reading of it: the blocks whose val was read and
// the links rewritten, as far as the replay goes; the block given back; each access to a block
// given back and to the first words of memory, in order, as far as it goes.
export function selonLeRejeuFautif(rejeu) {
    const { pas } = rejeu;
    const lu = selonLeRejeu(pas.filter((p) => !/^(affiche|lecture-rendue|ecriture-rendue|ecriture-nulle|visite-rendue) /.test(p.forme)));
    const acces = pas.flatMap((p) => {
        const [genre, bloc, champ] = p.forme.split(' ');
        if (genre === 'lecture-rendue' || genre === 'ecriture-rendue') {
            return [{ genre: genre === 'lecture-rendue' ? 'lecture' : 'ecriture', qui: p.code.startsWith('ecrire(') ? 'afficher' : 'programme', bloc: Number(bloc), champ }];
        }
        return [];
    });
    const nuls = pas.filter((p) => p.forme.startsWith('ecriture-nulle ')).map((p) => ({ genre: 'ecriture', champ: p.forme.split(' ')[1] }));
    return { vus: lu.vus, reecritures: lu.reecritures, rendu: lu.rendu, acces, nuls, complet: rejeu.inconnu === null };
}

// The calls of the page's own list entry (web/module/labo.cpp), read one by one from the twin's
// accesses during each: a build, then removals, as the page makes them.
//
//   const lu = lireLabo([{ appel: 'construire', evenements }, { appel: 'retirer', evenements }, ...], sites);
//   lu[k] = { appel: 'construire', rangs: [0, 1, 2], liste: [3, 9, 5] }
//         | { appel: 'retirer', visites, arret, reecritures, libere, etats, apres, liste }
// `rangs` are the blocks' ranks of allocation, in the order of the list built; `liste` what
// afficher read at the end of the call. A build that made no list gives rangs [] and liste
// null.
//
// Besides facts 1 and 4 above, it relies on these, each checked:
//  L1. labo_construire fills every block with stores of its own at offsets 0, 4 and 8, links
//      them both ways, and stores the first in tete's slot, a word outside every block, which
//      afficher loads before it reads any block.
//  L2. The ranks of allocation: dlmalloc marks each chunk that it hands out as in use, by a
//      write of its head, the word right below the block, with the bit CINUSE (2) set; the
//      order of these writes is the order in which the blocks were obtained. (It may write the
//      head of a chunk before handing it out, as the top of the heap moves up: without CINUSE.)
export function lireLabo(appels, sites) {
    const resultats = [];
    let ctx = null;
    const lus = (acces) => acces.filter((e) => e.role === 'afficher' && e.genre === 'L' && ctx.blocs.includes(e.adresse - VAL)).map((e) => e.valeur);
    for (const { appel, evenements } of appels) {
        const acces = evenements.map((e) => ({ ...e, role: role(sites[e.site]), nom: sites[e.site] }));
        if (appel === 'retirer') {
            if (ctx === null) {
                throw new Error('a removal before any build');
            }
            const retrait = lireUnRetrait(acces, ctx);
            resultats.push({ appel, ...retrait, liste: lus(acces) });
            continue;
        }
        const stores = new Map();
        for (const e of acces.filter((a) => a.nom === 'labo_construire' && a.genre === 'S')) {
            stores.set(e.adresse, e.valeur);
        }
        const candidats = [...stores.keys()].filter((a) => stores.has(a + PRECEDENT) && stores.has(a + SUIVANT));
        const premierAfficher = acces.findIndex((e) => e.role === 'afficher');
        if (premierAfficher < 0) {
            if (candidats.length > 0) {
                throw new FaitManquant('fact L1, the build', 'blocks were filled but afficher was not called');
            }
            ctx = null;
            resultats.push({ appel, rangs: [], liste: null });
            continue;
        }
        // The list as built, from tete's slot: the store of a block's address outside every
        // block that afficher then loads first.
        const dansUnBloc = (adresse) => candidats.some((a) => adresse >= a && adresse < a + 12);
        // What afficher loads before, such as the state of standard output, is not the list's.
        const premierLu = acces.slice(premierAfficher)
            .find((e) => e.role === 'afficher' && e.genre === 'L' && (candidats.includes(e.valeur) || dansUnBloc(e.adresse)));
        const slot = premierLu?.adresse;
        const tete = stores.get(slot);
        if (slot === undefined || dansUnBloc(slot) || !candidats.includes(tete)) {
            throw new FaitManquant('fact L1, the build', 'afficher does not first load a slot that labo_construire set to a block');
        }
        const ordre = [];
        for (let a = tete, avant = 0; a !== 0; avant = a, a = stores.get(a + SUIVANT)) {
            if (!candidats.includes(a) || ordre.includes(a) || stores.get(a + PRECEDENT) !== avant) {
                throw new FaitManquant('fact L1, the build', 'the blocks stored are not linked both ways from tete to null');
            }
            ordre.push(a);
        }
        // The order in which dlmalloc marked each block's chunk in use.
        const CINUSE = 2;
        const premiere = (a) => acces.findIndex((e) => e.nom === 'dlmalloc' && e.genre === 'S' && e.adresse === a - 4 && (e.valeur & CINUSE) !== 0);
        if (ordre.some((a) => premiere(a) < 0)) {
            throw new FaitManquant('fact L2, the ranks of allocation', 'dlmalloc did not mark the chunk of a block in use');
        }
        ctx = contexte([...ordre].sort((a, b) => premiere(a) - premiere(b)), slot, stores, tete);
        resultats.push({ appel, rangs: ordre.map(ctx.rang), liste: lus(acces) });
    }
    return resultats;
}
