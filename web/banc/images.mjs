// Waiting for the page's own progress rather than for a time: an expression that resolves
// once the page has painted `n` more frames. What a handler queued before it has then had
// `n` turns of the page's event loop to show, however slow the machine; a test that proves
// something did not happen waits for this.
//
//   await page.evaluate(apresImages(10));     // playwright, puppeteer or WebDriver alike
export const apresImages = (n) =>
    `new Promise((fini) => { let reste = ${n}; const image = () => (--reste <= 0 ? fini(0) : requestAnimationFrame(image)); requestAnimationFrame(image); })`;

// Counts, in window.__enCreation, the module instances that the page has asked for and not yet
// received: a run still starting is one of them. Evaluated in the page before the clicks.
export const COMPTER_LES_CREATIONS = `(() => {
    window.__enCreation = 0;
    for (const nom of ['instantiate', 'instantiateStreaming']) {
        const avant = WebAssembly[nom];
        WebAssembly[nom] = (...args) => {
            window.__enCreation += 1;
            const promesse = avant.apply(WebAssembly, args);
            const fin = () => { window.__enCreation -= 1; };
            promesse.then(fin, fin);
            return promesse;
        };
    }
    return 0;
})()`;
