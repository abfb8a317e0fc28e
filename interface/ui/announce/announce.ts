// One polite live region for the whole page: short results ("Saved", "Copied", the wizard's
// step) are read out by screen readers without moving the focus.

const regionId = 'q-announcer';
// A region must be on the page a moment before its text changes for the change to be read, and
// the same text twice in a row is only read again after the region was emptied in between.
const settleMs = 60;

let timer: ReturnType<typeof setTimeout> | undefined;

function region(doc: Document): HTMLElement {
  const existing = doc.getElementById(regionId);
  if (existing) return existing;
  const created = doc.createElement('div');
  created.id = regionId;
  created.className = 'q-visually-hidden';
  created.setAttribute('aria-live', 'polite');
  created.setAttribute('aria-atomic', 'true');
  doc.body.append(created);
  return created;
}

/** Puts the live region on the page ahead of the first announcement. */
export function prepareAnnouncer(doc: Document = document): void {
  region(doc);
}

/** Has screen readers read `message` politely, once the current speech ends. */
export function announce(message: string, doc: Document = document): void {
  const live = region(doc);
  live.textContent = '';
  clearTimeout(timer);
  timer = setTimeout(() => {
    live.textContent = message;
  }, settleMs);
}
