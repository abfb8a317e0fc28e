// Files the interface hands to the user. In the desktop window a download of the page's own
// generated file opens a save dialog that starts in the Downloads folder.

// The save dialog may stay open a long while, and the file is read only once the user has
// chosen where it goes; the address is let go well after that.
const keepAddressMs = 10 * 60_000;

/** Hands `blob` to the user as a file called `fileName`. */
export function downloadBlob(fileName: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), keepAddressMs);
  }
}

/** Hands `text` to the user as a file called `fileName`. */
export function downloadTextFile(fileName: string, mimeType: string, text: string): void {
  downloadBlob(fileName, new Blob([text], { type: mimeType }));
}
