/** Makes a text safe to place inside HTML; the ampersand goes first so nothing is escaped twice. */
export function escapeHtml(text: string): string {
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#039;');
}

const serif = "Fraunces, 'Instrument Serif', Georgia, serif";
const sans = "Inter, ui-sans-serif, system-ui, -apple-system, 'Segoe UI', sans-serif";
const mono = "ui-monospace, 'SFMono-Regular', Menlo, Consolas, monospace";

/** What the failure page says, in one language; the reason may stay in its own. */
export interface StartupFailureText {
  lang: string;
  title: string;
  advice: string;
  reason: string;
  reasonLang: string;
}

function inEnglish(message: string): StartupFailureText {
  return {
    lang: 'en',
    title: 'Quenby could not finish opening.',
    advice: 'Restart Quenby and try again. Your journal data was not sent anywhere.',
    reason: message,
    reasonLang: 'en',
  };
}

/**
 * Replaces whatever the root shows with the page that says start-up failed. `say` gives its
 * words in the interface language, which this layer does not know.
 */
export function showStartupFailure(
  root: HTMLElement,
  message: string,
  say: (message: string) => StartupFailureText = inEnglish,
): void {
  const text = say(message);
  const reasonLang = text.reasonLang === text.lang ? '' : ` lang="${escapeHtml(text.reasonLang)}"`;
  root.innerHTML = `
<main lang="${escapeHtml(text.lang)}" style="min-height:100vh;box-sizing:border-box;display:grid;place-items:center;padding:32px;background:#11121a;color:#f4f0ea;font-family:${serif};">
  <section style="max-width:480px;text-align:center;">
    <p style="margin:0;font-family:${sans};font-weight:600;font-size:11px;letter-spacing:0.2em;text-transform:uppercase;opacity:0.55;">Quenby</p>
    <h1 style="margin:12px 0;font-size:34px;line-height:1.08;font-weight:600;">${escapeHtml(text.title)}</h1>
    <p style="margin:0;font-family:${sans};font-size:15px;line-height:1.6;opacity:0.72;">${escapeHtml(text.advice)}</p>
    <p data-startup-error${reasonLang} style="margin:20px 0 0;font-family:${mono};font-size:12px;line-height:1.5;opacity:0.45;word-break:break-all;overflow-wrap:anywhere;">${escapeHtml(text.reason)}</p>
  </section>
</main>`;
}
