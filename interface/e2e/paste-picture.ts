// Pasting a picture into the entry editor the way a person does: a clipboard file.
import type { Page } from 'playwright-core';

/** Pastes a freshly drawn PNG of the given size into the editor, as a clipboard file. */
export async function pastePng(page: Page, width: number, height: number) {
  await page.evaluate(
    async ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const context = canvas.getContext('2d')!;
      const gradient = context.createLinearGradient(0, 0, w, h);
      gradient.addColorStop(0, '#7b9acc');
      gradient.addColorStop(1, '#f2c6a0');
      context.fillStyle = gradient;
      context.fillRect(0, 0, w, h);
      const blob = await new Promise<Blob>((resolve) =>
        canvas.toBlob((b) => resolve(b!), 'image/png'),
      );
      const transfer = new DataTransfer();
      transfer.items.add(new File([blob], 'harbour.png', { type: 'image/png' }));
      const event = new ClipboardEvent('paste', {
        clipboardData: transfer,
        bubbles: true,
        cancelable: true,
      });
      document.querySelector('.quenby-editor__text')!.dispatchEvent(event);
    },
    [width, height] as const,
  );
}

/** The natural width of the editor's picture once it shows, 0 while its placeholder does. */
export const shownPictureWidth = (page: Page) =>
  page
    .locator('.quenby-editor__text img.quenby-editor-image')
    .first()
    .evaluate((img: HTMLImageElement) => (img.dataset.picture ? 0 : img.naturalWidth));
