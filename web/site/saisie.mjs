// The input discipline of the console, as a terminal driver keeps it in its canonical mode,
// with no page around it: what was handed over to the program and not read yet, the reads
// that the program makes, one run at a time.
//
//   const saisie = creerSaisie({ attend });
//   saisie.demarrer();                   // a new run: nothing handed over, nothing waiting
//   saisie.remettre(octets);             // a line (or text) handed over; false off a run
//   const octets = await saisie.lire(n); // what the program reads: at most n bytes
//   saisie.cloturer();                   // the run is over
//   saisie.enService();                  // whether a run takes what is handed over
//
// What is handed over waits, in order, and each read takes at most `n` bytes of it: a longer
// line is read in pieces. A read that can be served at once is, within the task that asked,
// while that task is younger than TRANCHE_MS; after it, the next read waits for a task of its
// own, so that the page stays responsive while the program reads a flood of pasted lines.
// attend(oui) hears, once per change, whether the program now waits for what has not come.
// Once the run is over, what was handed over and not read is dropped, and no read waiting or
// to come is ever answered, even one that the run made before it ended.
const TRANCHE_MS = 8;

export function creerSaisie({ attend = () => {}, maintenant = () => performance.now() } = {}) {
    let remis = []; // handed over and not read yet, as byte arrays
    let attente = null; // the read that waits: { taille, resoudre }
    let enService = false;
    let enAttente = false;
    let debutTranche = maintenant();
    let generation = 0; // the run that a read belongs to

    const signaler = (oui) => {
        if (oui !== enAttente) {
            enAttente = oui;
            attend(oui);
        }
    };

    const servir = () => {
        if (attente === null || remis.length === 0) {
            return;
        }
        const { taille, resoudre } = attente;
        attente = null;
        signaler(false);
        const premier = remis[0];
        if (premier.length <= taille) {
            remis.shift();
            resoudre(premier);
        } else {
            remis[0] = premier.subarray(taille);
            resoudre(premier.subarray(0, taille));
        }
    };

    return {
        demarrer() {
            generation += 1;
            remis = [];
            attente = null;
            enService = true;
            enAttente = false;
            debutTranche = maintenant();
        },
        remettre(octets) {
            if (!enService) {
                return false;
            }
            remis.push(octets);
            servir();
            return true;
        },
        lire(taille) {
            if (remis.length > 0 && maintenant() - debutTranche < TRANCHE_MS) {
                return new Promise((resoudre) => {
                    attente = { taille, resoudre };
                    servir();
                });
            }
            const sienne = generation;
            return new Promise((resoudre) => {
                setTimeout(() => {
                    if (sienne !== generation) {
                        return; // a read of a run given up, which nothing answers
                    }
                    debutTranche = maintenant();
                    attente = { taille, resoudre };
                    if (remis.length === 0 && enService) {
                        signaler(true);
                    }
                    servir();
                }, 0);
            });
        },
        cloturer() {
            enService = false;
            remis = [];
            attente = null;
            generation += 1;
            signaler(false);
        },
        enService: () => enService,
    };
}
