// The region "Votre liste": a list that the learner types, built and changed by the compiled
// list unit (labo.mjs), with what it printed in a log, its drawing and the steps of each
// removal in the step view, as for an answer of the dialogue.
//
//   const region = creerRegionLabo({ region: section, creerModule, compiler, vuePas });
//   region.soumettre(form);           // a form of the region sent (Construire, Retirer)
//   region.cliquer(bouton);           // one of its other buttons (the ready cases, the link)
//   region.jouerLeLien('#liste=3,9,5&retirer=5');
//                                     // a link's case played; the answers for the dialogue
//                                     // returned when it holds some, else null
//
// The page hands it its events, so that it may be loaded when it is first used. The drawing
// and the steps come from the page's model of the memory (tas.mjs, pas.mjs), fed with what the
// list unit printed, as the dialogue's are; the remarks on order and on a value missed come
// from that model too, never from the program's text. Each action's output, and then what it
// newly remarks, is said once to screen readers, through an announcer of the region's own: the
// log and the remark, which hold them for the eyes, are no live regions at all, not even ones
// that are off, which a screen reader hears first and then takes the announcer's same text
// for the same message again.
import { creerAnnonceur } from './annonceur.mjs';
import { creerDessin, vueApres } from './dessin.mjs';
import { creerLecteur } from './evenements.mjs';
import { creerLabo, lienDuCas, lireCas, lireValeurs } from './labo.mjs';
import { autourDe, ecrireLegende } from './suivi.mjs';
import { memoireApres, memoireVide } from './tas.mjs';

const trie = (valeurs) => valeurs.every((v, i) => i === 0 || valeurs[i - 1] <= v);

export function creerRegionLabo({ region, creerModule, compiler, vuePas }) {
    const element = (id) => region.querySelector(`#${id}`);
    const [construire, valeurs, retirer, x, erreur, sortie, svg, legende, remarque, lien, url, copie] =
        ['labo-construire', 'labo-valeurs', 'labo-retirer', 'labo-x', 'labo-erreur', 'labo-sortie', 'labo-dessin',
            'labo-legende', 'labo-remarque', 'labo-lien', 'labo-url', 'labo-copie'].map(element);
    const annonceur = creerAnnonceur(element('labo-annonce'));
    // An action's output, then its remarks not said since the list was built: a remark is said
    // when it first applies.
    let remarquesDites = new Set();
    const dire = (sortieDuCode, ...remarques) => {
        const nouvelles = remarques.filter((r) => r !== '' && !remarquesDites.has(r));
        nouvelles.forEach((r) => remarquesDites.add(r));
        annonceur.dire([sortieDuCode, ...nouvelles].filter((t) => t !== '').join('\n'));
    };
    const dessin = creerDessin(svg, { observer: region });
    let labo = null; // the promise of the module's instance, made at the first use
    let memoire = memoireVide();
    let courant = null; // the case on screen, { liste, retirer }, once a list is built

    // The promise is kept, not the instance, so that uses that come before it is made, however
    // many, share one.
    const instance = () => {
        // One that failed (the network, say) is made again at the next use.
        labo ??= creerLabo(creerModule, { code: compiler() }).catch((raison) => {
            labo = null;
            throw raison;
        });
        return labo;
    };

    // Nothing is drawn until a list is built. The caption says what the last action did.
    const dessiner = (message = null, avant = null) => {
        dessin.montrer(courant === null ? null : vueApres(memoire, { autour: autourDe(avant, message, memoire) }));
        if (courant === null) {
            legende.replaceChildren();
        } else {
            ecrireLegende(legende, memoire, message, 'La liste que le code vient de construire.');
        }
    };

    const alerter = (texte) => {
        erreur.textContent = texte;
    };
    const afficherSortie = (texte) => {
        const bloc = document.createElement('div');
        bloc.textContent = texte;
        sortie.append(bloc);
        sortie.scrollTop = sortie.scrollHeight;
    };
    const remarquer = (texte) => {
        remarque.textContent = texte;
    };
    const ordre = () => (trie(memoire.valeurs) ? '' : 'Cette liste n’est pas triée. La recherche s’arrête à la première valeur plus grande que celle cherchée.');

    // A link shown because the clipboard was refused follows the case on screen, so that the
    // link that a teacher copies from it is always the case that the region shows.
    const suivreLeLien = () => {
        copie.textContent = '';
        if (courant === null) {
            url.hidden = true;
        } else if (!url.hidden) {
            url.value = new URL(lienDuCas(courant), location.href).href;
        }
    };

    // Builds the list of `liste` with the list unit, and shows it. False when nothing was built.
    function batir(module, liste) {
        const fait = module.construire(liste);
        sortie.replaceChildren();
        afficherSortie(fait.sortie);
        memoire = fait.construite ? memoireApres(null, null, liste) : memoireVide();
        courant = fait.construite ? { liste, retirer: [] } : null;
        vuePas.vider('labo');
        dessiner();
        suivreLeLien();
        if (!fait.construite) {
            alerter('La liste n’a pas pu être construite, la mémoire manque.');
            remarquer('');
            return false;
        }
        alerter('');
        remarquer(ordre());
        remarquesDites = new Set();
        dire(fait.sortie, ordre());
        return true;
    }

    // Removes each value in turn with the list unit, as the dialogue does with its answers.
    function enlever(module, valeursARetirer) {
        for (const v of valeursARetirer) {
            if (courant === null || memoire.valeurs.length === 0) {
                alerter('La liste est vide, rien à retirer.');
                return;
            }
            const avant = memoire;
            const fait = module.retirer(v);
            afficherSortie(fait.sortie);
            // What the list unit printed: the message, then the list after it.
            let message = null;
            let apres = null;
            creerLecteur((e) => {
                if (e.type === 'liste') {
                    apres = e.valeurs;
                } else if (e.type !== 'fin') {
                    message = e;
                }
            }).recevoir(`${fait.sortie}\n`);
            if (message === null || apres === null) {
                alerter('Le code de la liste n’a pas affiché ce qui était attendu.');
                return;
            }
            vuePas.retrait(avant, message, apres, 'labo');
            memoire = memoireApres(avant, message, apres);
            courant.retirer.push(v);
            dessiner(message, avant);
            suivreLeLien();
            const pourtant = message.type === 'absente' && avant.valeurs.includes(v)
                ? `${v} est pourtant dans la liste, la recherche suppose la liste triée.`
                : '';
            remarquer([ordre(), pourtant].filter((t) => t !== '').join(' '));
            dire(fait.sortie, ordre(), pourtant);
            alerter('');
        }
    }

    // Every use is served in the order it came, once the ones before it are done, the first of
    // them once the instance is made: a build and a removal sent in one task both happen, the
    // removal on the list just built. What is typed is read when it is sent.
    // A fault of the page's own is reported as any uncaught error is, and the uses after it
    // are still served.
    let file = Promise.resolve();
    let enAttente = 0;
    const enOrdre = (faire) => {
        enAttente += 1;
        file = file
            .then(() => instance().then(faire, () => alerter('Le code de la liste n’a pas pu être chargé. Vérifiez la connexion, puis réessayez.')))
            .catch((erreur) => queueMicrotask(() => {
                throw erreur;
            }))
            .finally(() => {
                enAttente -= 1;
            });
    };
    const depuisLeChamp = (champ, faire) => {
        const lu = lireValeurs(champ.value);
        if (lu.erreur !== undefined) {
            alerter(lu.erreur);
            return;
        }
        enOrdre((module) => faire(module, lu.valeurs));
    };

    // The link of the case on screen; where the clipboard is refused, the link is shown,
    // selected, for the learner to copy.
    async function copierLeLien() {
        if (courant === null) {
            alerter('Construisez d’abord une liste.');
            return;
        }
        const adresse = new URL(lienDuCas(courant), location.href).href;
        url.value = adresse;
        try {
            await navigator.clipboard.writeText(adresse);
            url.hidden = true;
            copie.textContent = 'Le lien de ce cas est copié.';
            annonceur.dire('Le lien de ce cas est copié.');
        } catch {
            url.hidden = false;
            url.focus();
            url.select();
        }
    }

    const jouer = (cas) => {
        valeurs.value = cas.liste.join(' ');
        x.value = (cas.retirer ?? []).join(' ');
        enOrdre((module) => batir(module, cas.liste) && enlever(module, cas.retirer ?? []));
    };

    return {
        soumettre(form) {
            if (form === construire) {
                depuisLeChamp(valeurs, batir);
            } else if (form === retirer) {
                depuisLeChamp(x, (module, liste) => {
                    if (courant === null) {
                        alerter('La liste est vide, rien à retirer.');
                        return;
                    }
                    enlever(module, liste);
                });
            }
        },
        cliquer(bouton) {
            if (bouton === lien) {
                // At once when nothing waits, within the click that the clipboard asks for.
                if (enAttente === 0) {
                    copierLeLien();
                } else {
                    enOrdre(copierLeLien);
                }
            } else if (bouton.dataset.cas !== undefined) {
                valeurs.value = bouton.dataset.cas;
                depuisLeChamp(valeurs, batir);
            }
        },
        jouerLeLien(fragment) {
            const cas = lireCas(fragment);
            if (cas === null) {
                return null;
            }
            if (cas.erreur !== undefined) {
                alerter(cas.erreur);
                return null;
            }
            if (cas.reponses !== undefined) {
                return cas.reponses;
            }
            jouer(cas);
            return null;
        },
    };
}
