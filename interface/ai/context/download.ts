// Files the interface hands to the user. In the desktop window a download of the page's own
// generated file opens a save dialog that starts in the Downloads folder.

// The save dialog may stay open a long while, and the file is read only once the user has
// chosen where it goes; the address is let go well after that.
const keepAddressMs = 10 * 60_000;

/** Hands `text` to the user as a file called `fileName`. */
export function downloadTextFile(fileName: string, mimeType: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: mimeType }));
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
