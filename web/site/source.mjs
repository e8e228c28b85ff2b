// The source of the list unit, src/list.cpp, as the step view shows it: read from beside the
// page, where the site ships it as text. The single page, suppression.html, puts in this
// module's place one that holds the text.
export function lireSource() {
    return fetch(new URL('list.cpp', import.meta.url)).then((reponse) => {
        if (!reponse.ok) {
            throw new Error(`list.cpp: ${reponse.status}`);
        }
        return reponse.text();
    });
}
