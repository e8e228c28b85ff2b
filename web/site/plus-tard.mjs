// What the page asks for once it is idle after its first prompt, in one module apart from its
// start: Votre liste and the step view's guessing mode, which the first load does without.
export { creerRegionLabo } from './labo-region.mjs';
export { creerDevinette } from './vue-devinette.mjs';
