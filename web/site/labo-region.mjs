// The region "Votre liste": a list that the learner types, built and changed by the compiled
// list unit (labo.mjs), with what it printed in a log, its drawing and the steps of each
// removal in the step view, as for an answer of the dialogue.
//
//   const region = creerRegionLabo({ region: section, creerModule, compiler, vuePas });
//   region.soumettre(form);           // a form of the region sent (Construire, Retirer)
//   region.cliquer(bouton);           // one of its other buttons (the ready cases, the link)
//   region.choisirLeCode('sans-tete');   // the code that removes: '' for the program's, or a
//                                     // classic mistake's, in an instance of the module of
//                                     // its own, made afresh at each build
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
import { EXPLICATIONS, legendeDeLaFaute, remarqueDeLaFaute, retraitFautif } from './fautes.mjs';
import { autourDe, ecrireLegendeDEtat, legendeDe } from './suivi.mjs';
import { enBlocs, etatApres, memoireApres, memoireVide } from './tas.mjs';

const trie = (valeurs) => valeurs.every((v, i) => i === 0 || valeurs[i - 1] <= v);

export function creerRegionLabo({ region, creerModule, compiler, vuePas }) {
    const element = (id) => region.querySelector(`#${id}`);
    const [construire, valeurs, retirer, x, erreur, sortie, svg, legende, remarque, lien, url, copie, choixDuCode, explication] =
        ['labo-construire', 'labo-valeurs', 'labo-retirer', 'labo-x', 'labo-erreur', 'labo-sortie', 'labo-dessin',
            'labo-legende', 'labo-remarque', 'labo-lien', 'labo-url', 'labo-copie', 'labo-code', 'labo-explication'].map(element);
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
    let courant = null; // the case on screen, { liste, retirer, faute }, once a list is built
    // The code that removes: null for the program's, else a classic mistake's name. A mistake's
    // list lives in an instance of its own, made at its build and thrown away, never released,
    // with that list; its memory is the replay's state, `etat`, whose blocks keep their
    // `ordre`, and `defini` is false once the replay has met memory that is no longer defined.
    let faute = null;
    let fautive = null; // { module, etat, ordre, defini, arrete }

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

    // The drawing of the memory `etat` in the view `vue`, and the caption `texte` under it
    // with the list read backwards; nothing until a list is built.
    const montrerLaMemoire = (vue = null, texte = '', etat = null) => {
        dessin.montrer(vue);
        if (vue === null) {
            legende.replaceChildren();
        } else {
            ecrireLegendeDEtat(legende, texte, etat);
        }
    };
    // The memory after the program's last action, as its output says; the caption says what
    // that action did.
    const dessiner = (message = null, avant = null) => {
        if (courant === null) {
            montrerLaMemoire();
            return;
        }
        montrerLaMemoire(vueApres(memoire, { autour: autourDe(avant, message, memoire) }),
            legendeDe(memoire, message, 'La liste que le code vient de construire.'), etatApres(memoire));
    };
    // The memory that a mistake's replay left, and the caption `texte`.
    const dessinerLaFaute = (texte, reecrits = []) => montrerLaMemoire(
        { etat: fautive.etat, ordre: fautive.ordre, reecrits, marque: { envers: true } }, texte, fautive.etat);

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
        courant = fait.construite ? { liste, retirer: [], faute } : null;
        fautive = faute === null || !fait.construite
            ? null
            : { module, etat: enBlocs(liste), ordre: liste.map((_, i) => i), defini: true, arrete: false };
        vuePas.vider('labo');
        if (fautive === null) {
            dessiner();
        } else {
            dessinerLaFaute(`La liste que le code vient de construire, pour le code ${faute}.`);
        }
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

    // Removes v with the mistake's compiled code, and shows what it printed, the memory after it
    // as the replay finds it, and its steps, as far as memory is defined.
    function enleverAvecLaFaute(v) {
        if (fautive.arrete) {
            alerter('Le module de cette liste s’est arrêté. Construisez la liste à nouveau.');
            return false;
        }
        if (fautive.etat.tete === null) {
            alerter('La liste est vide, rien à retirer.');
            return false;
        }
        const depart = fautive.etat;
        const fait = fautive.module.retirer(v);
        afficherSortie(fait.sortie);
        courant.retirer.push(v);
        suivreLeLien();
        // A module that stopped (an access outside its memory, as a free that finds the
        // allocator's own words overwritten makes) is used no more; its replay is still shown,
        // the step that went out of the list named.
        const arrete = fait.erreur !== undefined;
        if (arrete) {
            fautive.arrete = true;
            alerter(/out of bounds/.test(fait.erreur)
                ? 'Le module s’est arrêté, son code a accédé hors de sa mémoire. Construisez la liste à nouveau.'
                : `Le module s’est arrêté (${fait.erreur}). Construisez la liste à nouveau.`);
        } else {
            alerter('');
        }
        if (!fautive.defini) {
            vuePas.faute({ x: v }, `Le pas à pas ne peut plus suivre cette liste : depuis un retrait précédent, sa mémoire n’est plus définie.`);
            remarquer('Ce que le module affiche n’est plus défini en C++.');
            dire(fait.sortie);
            return true;
        }
        const { rejeu, etat, raison } = retraitFautif(depart, v, faute, fait.sortie);
        fautive.etat = etat;
        fautive.defini = rejeu.inconnu === null;
        // What a stopped module printed is cut short: only the replay is shown.
        vuePas.faute({ depart, x: v, rejeu: raison === '' || arrete ? rejeu : null, ordre: fautive.ordre, faute }, raison);
        dessinerLaFaute(legendeDeLaFaute(v, faute, rejeu), rejeu.pas.findLast((p) => p.reecrits.length > 0)?.reecrits ?? []);
        const nativement = remarqueDeLaFaute(rejeu);
        remarquer(nativement);
        dire(fait.sortie, nativement);
        return !arrete;
    }

    // Removes each value in turn with the list unit, as the dialogue does with its answers.
    function enlever(module, valeursARetirer) {
        for (const v of valeursARetirer) {
            if (fautive !== null) {
                if (!enleverAvecLaFaute(v)) {
                    return;
                }
                continue;
            }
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
    // The instance that a use goes to: the one shared by the program's code; for a mistake's,
    // a new one at each build (`neuf`), else that of the list on screen.
    const moduleDe = async (neuf) => {
        if (faute === null) {
            return instance();
        }
        if (neuf || fautive === null) {
            const module = await creerLabo(creerModule, { code: compiler() });
            module.code(faute);
            return module;
        }
        return fautive.module;
    };
    const enOrdre = (faire, neuf = false) => {
        enAttente += 1;
        file = file
            .then(() => moduleDe(neuf).then(faire, () => alerter('Le code de la liste n’a pas pu être chargé. Vérifiez la connexion, puis réessayez.')))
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
        enOrdre((module) => faire(module, lu.valeurs), faire === batir);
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

    // The code that removes, as the choice shows it, with its explanation beside it.
    const prendreLeCode = (nom) => {
        faute = nom === '' || nom === null || nom === undefined ? null : nom;
        choixDuCode.querySelector(`input[value="${faute ?? ''}"]`).checked = true;
        explication.textContent = faute === null ? '' : EXPLICATIONS[faute];
    };

    const jouer = (cas) => {
        prendreLeCode(cas.faute);
        valeurs.value = cas.liste.join(' ');
        x.value = (cas.retirer ?? []).join(' ');
        enOrdre((module) => batir(module, cas.liste) && enlever(module, cas.retirer ?? []), true);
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
        // Another code: the list on screen, if any, is built again with it, in a new instance.
        choisirLeCode(nom) {
            prendreLeCode(nom);
            if (courant !== null) {
                const { liste } = courant;
                enOrdre((module) => batir(module, liste), true);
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
            } else if (bouton.dataset.faute !== undefined) {
                jouer({ faute: bouton.dataset.faute, liste: lireValeurs(bouton.dataset.liste).valeurs, retirer: lireValeurs(bouton.dataset.retirer).valeurs });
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
