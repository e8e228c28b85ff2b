// The keyboard side of a console, over an xterm.js terminal: what a terminal driver does in
// its canonical mode. Typed characters are echoed and kept in the line being typed; Backspace
// erases one and Ctrl-U the whole line; Enter hands the line over with its "\n"; Ctrl-D hands
// over the line as it is, without "\n", which on an empty line is the end of input; Ctrl-C
// shows ^C and interrupts the program. Lines typed ahead wait until they are read.
//
//   const console_ = creerConsole(terminal, { interrompre: () => ... });
//   const octets = await console_.lire(taille);  // what the program reads
//   console_.ecrire(octets);                      // what the program writes
//   console_.vider();                             // for a new run: nothing typed is kept

const RETOUR = '\x7f';
const EFFACER = '\b \b';

export function creerConsole(terminal, { interrompre, auRepos }) {
    const encodeur = new TextEncoder();
    let ligne = '';
    let remis = []; // what was handed over and not read yet, as byte arrays; [] at the end of input
    let attente = null; // the read that waits for a line
    let enService = false;

    const servir = () => {
        if (attente === null || remis.length === 0) {
            return;
        }
        const { taille, resoudre } = attente;
        attente = null;
        const premier = remis[0];
        if (premier.length <= taille) {
            remis.shift();
            resoudre(premier);
        } else {
            remis[0] = premier.subarray(taille);
            resoudre(premier.subarray(0, taille));
        }
    };

    const remettre = (texte) => {
        remis.push(encodeur.encode(texte));
        servir();
    };

    const touche = (c) => {
        if (c === '\r' || c === '\n') {
            terminal.write('\r\n');
            remettre(ligne + '\n');
            ligne = '';
        } else if (c === RETOUR || c === '\b') {
            if (ligne.length > 0) {
                ligne = ligne.slice(0, -1);
                terminal.write(EFFACER);
            }
        } else if (c === '\x15') {
            terminal.write(EFFACER.repeat(ligne.length));
            ligne = '';
        } else if (c === '\x04') {
            remettre(ligne);
            ligne = '';
        } else if (c === '\x03') {
            terminal.write('^C');
            ligne = '';
            interrompre();
        } else if (c >= ' ' && c !== RETOUR) {
            ligne += c;
            terminal.write(c);
        }
    };

    terminal.onData((donnees) => {
        // Keys that send escape sequences (arrows, function keys) have no meaning here.
        for (const c of donnees.replace(/\x1b(\[[0-9;?]*[ -\/]*[@-~]|O.|.)?/g, '')) {
            if (enService) {
                touche(c);
            } else {
                auRepos(c);
            }
        }
    });

    return {
        lire(taille) {
            return new Promise((resoudre) => {
                attente = { taille, resoudre };
                servir();
            });
        },
        ecrire(octets) {
            terminal.write(octets);
        },
        demarrer() {
            ligne = '';
            remis = [];
            attente = null;
            enService = true;
        },
        arreter() {
            enService = false;
        },
    };
}
