// Work done at most once per frame, however often it is asked for before that frame: what
// every view of the page uses to draw once per change, whatever the changes in between.
//
//   const planifier = uneFoisParImage(() => { ... });
//   planifier();          // done at the next frame
//   planifier.prevu();    // whether it still waits for its frame
//
// Work planned in one task is done in one frame, in the order it was planned, before the page
// is painted: parts of one view planned together are seen together.
export function uneFoisParImage(faire) {
    let prevu = false;
    const planifier = () => {
        if (!prevu) {
            prevu = true;
            requestAnimationFrame(() => {
                prevu = false;
                faire();
            });
        }
    };
    planifier.prevu = () => prevu;
    return planifier;
}
