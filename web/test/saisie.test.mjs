// The console's input discipline (site/saisie.mjs), under node, with no page: what is handed
// over waits in order and is read in pieces no larger than asked; a flood is served in slices
// of tasks; the end of a run drops what was not read and answers no read, even one that it made
// before; and the program is said to wait only when it waits for what has not come.
//
//   node --test web/test/saisie.test.mjs
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { creerSaisie } from '../site/saisie.mjs';

const octets = (texte) => new TextEncoder().encode(texte);
const texte = (o) => new TextDecoder().decode(o);
// Resolves to what `promesse` gave, or to 'sans réponse' if it has not settled once the timers
// already set, and one more, have run.
const ouRien = (promesse) => Promise.race([promesse, new Promise((r) => setTimeout(() => r('sans réponse'), 20))]);

describe('the input discipline of the console', () => {
    test('hands over the lines in order, each read no larger than asked', async () => {
        const saisie = creerSaisie();
        saisie.demarrer();
        assert.equal(saisie.remettre(octets('7\n')), true);
        saisie.remettre(octets('123456\n'));
        assert.equal(texte(await saisie.lire(4096)), '7\n');
        // A read smaller than the line takes its beginning; the rest waits for the next read.
        assert.equal(texte(await saisie.lire(3)), '123');
        assert.equal(texte(await saisie.lire(3)), '456');
        assert.equal(texte(await saisie.lire(3)), '\n');
    });

    test('answers a read that waits as soon as a line comes, and says when the program waits', async () => {
        const attentes = [];
        const saisie = creerSaisie({ attend: (oui) => attentes.push(oui) });
        saisie.demarrer();
        const lu = saisie.lire(4096);
        assert.equal(await ouRien(lu), 'sans réponse');
        assert.deepEqual(attentes, [true], 'it waits for an answer');
        saisie.remettre(octets('5\n'));
        assert.equal(texte(await lu), '5\n');
        assert.deepEqual(attentes, [true, false], 'it works again, said once');
    });

    test('serves a flood in slices: after a slice\'s time, the next read waits for a task of its own', async () => {
        let horloge = 0;
        const saisie = creerSaisie({ maintenant: () => horloge });
        saisie.demarrer();
        for (let i = 0; i < 3; i++) {
            saisie.remettre(octets(`${i}\n`));
        }
        // Within the slice, served in the task that asked.
        let servi = false;
        saisie.lire(4096).then(() => {
            servi = true;
        });
        await Promise.resolve();
        assert.equal(servi, true, 'served within the task');
        // Past it, the read comes in a later task.
        horloge = 1000;
        servi = false;
        const suivant = saisie.lire(4096).then((o) => {
            servi = true;
            return texte(o);
        });
        await Promise.resolve();
        await Promise.resolve();
        assert.equal(servi, false, 'not within the task that asked');
        assert.equal(await suivant, '1\n');
    });

    test('once the run is over, drops what was not read and answers no read, and a new run starts empty', async () => {
        const attentes = [];
        const saisie = creerSaisie({ attend: (oui) => attentes.push(oui) });
        saisie.demarrer();
        const enAttente = saisie.lire(4096);
        await ouRien(enAttente);
        saisie.remettre(octets('7\n'));
        await enAttente;
        saisie.remettre(octets('3\n8\n'));
        // A read made by the run, still to be served in a task of its own, when the run ends.
        const avantLaFin = saisie.lire(4096);
        saisie.cloturer();
        assert.equal(saisie.enService(), false);
        assert.equal(saisie.remettre(octets('9\n')), false, 'nothing is taken off a run');
        assert.equal(await ouRien(avantLaFin), 'sans réponse', 'a read of the run that ended');
        assert.equal(await ouRien(saisie.lire(4096)), 'sans réponse', 'a read after its end');
        assert.equal(attentes.at(-1), false);

        saisie.demarrer();
        const nouveau = saisie.lire(4096);
        assert.equal(await ouRien(nouveau), 'sans réponse', 'what the run before did not read is gone');
        saisie.remettre(octets('1\n'));
        assert.equal(texte(await nouveau), '1\n');
    });
});
