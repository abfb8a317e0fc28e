import { buildBridge } from './bridge';
import { showStartupFailure, type StartupFailureText } from './failure-page';
import { movePicturesApart } from './pictures/picture-migration';
import { requestPictureSweep } from './pictures/picture-sweep';
import { errorText } from './shell-channel';

/** The first tidy-up of stored pictures waits until the first screen has settled. */
const firstSweepDelayMs = 8000;

export const rootMissingMessage = 'Quenby could not find the desktop app root element.';

/**
 * Opens the interface: builds the bridge (the one vault read happens here, before anything is
 * drawn), moves a `/desktop.html` location to `/` so routing starts at home, then lets `render`
 * replace the boot screen. Anything that throws on the way shows the failure page instead, in
 * the words `say` gives.
 */
export async function startInterface(
  render: (root: HTMLElement) => void | Promise<void>,
  say?: (message: string) => StartupFailureText,
): Promise<void> {
  const root = document.getElementById('root');
  if (!root) throw new Error(rootMissingMessage);
  try {
    await buildBridge();
    try {
      await movePicturesApart();
    } catch (reason) {
      // Bodies keep their inline pictures and the next start tries again.
      console.warn('Quenby could not move pictures out of the journal yet.', errorText(reason));
    }
    requestPictureSweep(firstSweepDelayMs);
    if (window.location.pathname.endsWith('/desktop.html')) {
      window.history.replaceState(window.history.state, '', '/');
    }
    await render(root);
  } catch (reason) {
    console.error(reason);
    showStartupFailure(root, errorText(reason), say);
  }
}
