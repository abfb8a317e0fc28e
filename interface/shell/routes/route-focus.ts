// After moving to another screen, the focus goes to the screen's main heading, so a keyboard or
// screen-reader user starts at the top of what changed rather than on a link that is gone.

// A screen read in lazily appears a few frames after the address changed.
const waitFrames = 90;

/** Focuses the new screen's heading unless the screen already placed the focus itself. */
export function focusScreenHeading(doc: Document = document): () => void {
  let frames = 0;
  let handle = 0;
  const view = doc.defaultView;
  if (!view) return () => {};
  // What was there before the address changed: the old screen may stay a few frames.
  const startActive = doc.activeElement;
  const startHeading = doc.querySelector('h1');
  const step = () => {
    const main = doc.querySelector('main');
    const active = doc.activeElement;
    // A screen that takes the focus on opening (the new entry's editor) keeps it.
    if (main && active && active !== startActive && active !== doc.body && main.contains(active))
      return;
    const heading = main?.querySelector('h1') ?? doc.querySelector('h1');
    if (heading instanceof HTMLElement && heading !== startHeading) {
      if (!heading.hasAttribute('tabindex')) heading.setAttribute('tabindex', '-1');
      heading.focus({ preventScroll: true });
      return;
    }
    frames += 1;
    if (frames < waitFrames) handle = view.requestAnimationFrame(step);
  };
  handle = view.requestAnimationFrame(step);
  return () => view.cancelAnimationFrame(handle);
}
