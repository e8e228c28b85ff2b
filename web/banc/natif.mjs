// The native program on a real terminal, tmux's, to compare the page with, and what the page
// tests share for reading screens.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Why tmux cannot show `programme` here; false when it can.
export function sansTmux(programme) {
    try {
        execFileSync('tmux', ['-V']);
    } catch {
        return 'no tmux to show the native program on a real terminal';
    }
    return fs.existsSync(programme) ? false : `no native program at ${programme}`;
}

// Lines as a console shows them, without the blanks at the end of lines and screens.
export function nettoyer(lignes) {
    const propres = lignes.map((ligne) => ligne.replace(/\u00a0/g, ' ').trimEnd());
    while (propres.length > 0 && propres.at(-1) === '') {
        propres.pop();
    }
    return propres;
}

// Waits until `lire` gives what `attendu` accepts; returns the last reading. The limit is
// only for a state that never comes: 30 s by default, which a loaded machine never needs.
export async function attendre(lire, attendu, limiteMs = 30_000) {
    const limite = Date.now() + limiteMs;
    let lu = await lire();
    while (!attendu(lu) && Date.now() < limite) {
        await new Promise((r) => setTimeout(r, 50));
        lu = await lire();
    }
    return lu;
}

// The native program on a terminal of tmux's, 80 columns wide. Each one has a server and a
// socket folder of its own, so that runs at the same time do not meet.
export class Natif {
    constructor(programme) {
        this.dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'suppression-tmux-'));
        this.socket = path.join(this.dossier, 'socket');
        this.tmux('new-session', '-d', '-s', 'p', '-x', '80', '-y', '24', programme);
        this.tmux('set-option', '-t', 'p', 'remain-on-exit', 'on');
    }
    tmux(...mots) {
        return execFileSync('tmux', ['-S', this.socket, '-f', '/dev/null', ...mots], { encoding: 'utf8' });
    }
    // Every line of the terminal, those scrolled off the top included, each wrapped line
    // joined again. Once the program has ended, tmux notes it in a line of its own, left out.
    ecran() {
        const lignes = this.tmux('capture-pane', '-p', '-J', '-t', 'p', '-S', '-', '-E', '-').split('\n');
        return nettoyer(lignes.filter((ligne) => !ligne.startsWith('Pane is dead')));
    }
    // 'fini' once the program has ended, 'lit' while it waits in a read of its standard
    // input, 'travaille' otherwise, 'inconnu' where /proc does not tell.
    etat() {
        const [mort, pid] = this.tmux('display-message', '-p', '-t', 'p', '#{pane_dead} #{pane_pid}').trim().split(' ');
        if (mort === '1') {
            return 'fini';
        }
        try {
            const [numero, fd] = fs.readFileSync(`/proc/${pid}/syscall`, 'utf8').split(' ');
            return LECTURE !== undefined && numero === LECTURE && fd === '0x0' ? 'lit' : 'travaille';
        } catch {
            return 'inconnu';
        }
    }
    taper(touche) {
        const noms = { Enter: 'Enter', Backspace: 'BSpace', 'Control+U': 'C-u', 'Control+D': 'C-d', 'Control+C': 'C-c' };
        if (noms[touche]) {
            this.tmux('send-keys', '-t', 'p', noms[touche]);
        } else {
            this.tmux('send-keys', '-t', 'p', '-l', touche);
        }
    }
    fermer() {
        try {
            this.tmux('kill-server');
        } catch {
            // already gone
        }
        fs.rmSync(this.dossier, { recursive: true, force: true });
    }
}

// The number of read(2) on this machine, for telling from /proc that a program waits for input.
const LECTURE = { x64: '0', arm64: '63' }[process.arch];

// Waits until the native terminal has shown what the keys made: its screen has changed, the
// program has ended or waits in a read of its standard input, the screen is the same on two
// readings made after that, and `fini` accepts it. Where /proc cannot tell what the program
// does, its screen staying the same for 200 ms stands in for the read.
export async function apresLesTouches(natif, avant, fini = () => true) {
    let vu = avant;
    await attendre(async () => {
        const precedent = vu;
        const etat = natif.etat();
        if (etat === 'inconnu') {
            await new Promise((r) => setTimeout(r, 200));
        }
        vu = natif.ecran().join('\n');
        return etat !== 'travaille' && vu !== avant && vu === precedent && fini(vu.split('\n'));
    }, (stable) => stable);
    return natif.ecran();
}

// What a terminal shows when each answer is typed at its prompt, from the program's output
// for those answers: each answer, with its line break, right after the prompt that reads it,
// and the output cut after the prompt that would wait for the next one.
export function tapeesALInvite(sortie, reponses) {
    const INVITE = 'Quel element vous voulez supprimer : ';
    let vu = '';
    let reste = sortie;
    for (const reponse of reponses) {
        const i = reste.indexOf(INVITE);
        if (i < 0) {
            break;
        }
        vu += `${reste.slice(0, i + INVITE.length)}${reponse}\n`;
        reste = reste.slice(i + INVITE.length);
    }
    const suivante = reste.indexOf(INVITE);
    return vu + (suivante < 0 ? reste : reste.slice(0, suivante + INVITE.length));
}
