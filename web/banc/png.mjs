// Reads the pixels of a PNG that a browser's screenshot gives: 8 bits a channel, RGB or RGBA,
// not interlaced, which is what the three engines write.
//
//   const image = lirePng(fs.readFileSync('capture.png'));
//   image.pixel(x, y) // [r, g, b]
import zlib from 'node:zlib';

export function lirePng(octets) {
    let position = 8;
    let largeur = 0;
    let hauteur = 0;
    let canaux = 0;
    const donnees = [];
    while (position < octets.length) {
        const longueur = octets.readUInt32BE(position);
        const type = octets.toString('latin1', position + 4, position + 8);
        const corps = octets.subarray(position + 8, position + 8 + longueur);
        if (type === 'IHDR') {
            largeur = corps.readUInt32BE(0);
            hauteur = corps.readUInt32BE(4);
            const [profondeur, couleur, , , entrelace] = corps.subarray(8);
            canaux = { 2: 3, 6: 4 }[couleur];
            if (profondeur !== 8 || canaux === undefined || entrelace !== 0) {
                throw new Error(`a PNG of depth ${profondeur}, colour type ${couleur}, interlace ${entrelace}: not read here`);
            }
        } else if (type === 'IDAT') {
            donnees.push(corps);
        }
        position += 12 + longueur;
    }
    const brut = zlib.inflateSync(Buffer.concat(donnees));
    const ligne = largeur * canaux;
    const pixels = Buffer.alloc(ligne * hauteur);
    for (let y = 0; y < hauteur; y++) {
        const filtre = brut[y * (ligne + 1)];
        const source = brut.subarray(y * (ligne + 1) + 1, (y + 1) * (ligne + 1));
        const ici = pixels.subarray(y * ligne, (y + 1) * ligne);
        const dessus = y === 0 ? Buffer.alloc(ligne) : pixels.subarray((y - 1) * ligne, y * ligne);
        for (let i = 0; i < ligne; i++) {
            const a = i >= canaux ? ici[i - canaux] : 0;
            const b = dessus[i];
            const c = i >= canaux ? dessus[i - canaux] : 0;
            let predit = 0;
            if (filtre === 1) {
                predit = a;
            } else if (filtre === 2) {
                predit = b;
            } else if (filtre === 3) {
                predit = (a + b) >> 1;
            } else if (filtre === 4) {
                const p = a + b - c;
                const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
                predit = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            ici[i] = (source[i] + predit) & 0xff;
        }
    }
    return {
        largeur,
        hauteur,
        pixel(x, y) {
            const i = y * ligne + x * canaux;
            return [pixels[i], pixels[i + 1], pixels[i + 2]];
        },
    };
}
