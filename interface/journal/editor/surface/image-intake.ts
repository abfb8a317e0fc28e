// Pictures pasted, dropped or chosen for an entry. They are shrunk and re-encoded before they go
// in: a body carries its pictures in every file the user takes out of the app (an export, a
// backup), and pictures are stored apart from the bodies that refer to them (foundation/pictures).

export const imageLimits = {
  /** Larger files are skipped. */
  maxFileBytes: 8 * 1024 * 1024,
  /** The longest side of a prepared picture. */
  maxSide: 1600,
  jpegQuality: 0.82,
  /** An already small JPEG whose data URL is shorter than this goes in unchanged. */
  keepJpegBelowChars: 400_000,
} as const;

export interface DecodedPicture {
  width: number;
  height: number;
  /** Draws the picture at the given size and encodes it as JPEG; null when that cannot be done. */
  toJpeg(width: number, height: number, quality: number): string | null;
}

/** What image preparation needs from the page: reading a file, decoding a picture. */
export interface ImagePlatform {
  readAsDataUrl(file: Blob): Promise<string | null>;
  decode(dataUrl: string): Promise<DecodedPicture | null>;
}

function isSvg(file: File): boolean {
  return file.type.toLowerCase() === 'image/svg+xml' || /\.svg$/i.test(file.name);
}

/** Whether a pasted or dropped file counts as a picture (and so takes over the default handling). */
export function isImageFile(file: File): boolean {
  return file.type.toLowerCase().startsWith('image/');
}

/** A prepared picture: its data URL, and its size in pixels when it could be decoded. */
export interface PreparedPicture {
  dataUrl: string;
  width?: number;
  height?: number;
}

/**
 * The data URL to insert for an image file, or null when the file is skipped. Unsupported and
 * oversized files are skipped with a developer warning; a picture that cannot be decoded or
 * re-encoded goes in as it came.
 */
export async function prepareImage(
  file: File,
  platform: ImagePlatform = browserImagePlatform,
): Promise<string | null> {
  return (await preparePicture(file, platform))?.dataUrl ?? null;
}

/** The same, with the size the picture goes in at, so its place can be held while it loads. */
export async function preparePicture(
  file: File,
  platform: ImagePlatform = browserImagePlatform,
): Promise<PreparedPicture | null> {
  if (!isImageFile(file) || isSvg(file)) {
    console.warn('[Quenby] Skipping unsupported image type:', file.type);
    return null;
  }
  if (file.size > imageLimits.maxFileBytes) {
    console.warn('[Quenby] Skipping image larger than 8 MB:', file.name);
    return null;
  }
  const dataUrl = await platform.readAsDataUrl(file).catch(() => null);
  if (!dataUrl) return null;
  const picture = await platform.decode(dataUrl).catch(() => null);
  if (!picture || !(picture.width > 0) || !(picture.height > 0)) return { dataUrl };
  const scale = Math.min(1, imageLimits.maxSide / Math.max(picture.width, picture.height));
  if (
    scale === 1 &&
    file.type.toLowerCase() === 'image/jpeg' &&
    dataUrl.length < imageLimits.keepJpegBelowChars
  ) {
    return { dataUrl, width: picture.width, height: picture.height };
  }
  const width = Math.max(1, Math.round(picture.width * scale));
  const height = Math.max(1, Math.round(picture.height * scale));
  let jpeg: string | null = null;
  try {
    jpeg = picture.toJpeg(width, height, imageLimits.jpegQuality);
  } catch {
    jpeg = null;
  }
  if (jpeg) return { dataUrl: jpeg, width, height };
  return { dataUrl, width: picture.width, height: picture.height };
}

function readAsDataUrl(file: Blob): Promise<string | null> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(file);
  });
}

function decode(dataUrl: string): Promise<DecodedPicture | null> {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () =>
      resolve({
        width: image.naturalWidth,
        height: image.naturalHeight,
        toJpeg(width, height, quality) {
          const canvas = document.createElement('canvas');
          canvas.width = width;
          canvas.height = height;
          const context = canvas.getContext('2d');
          if (!context) return null;
          // JPEG keeps no transparency; clear areas become white paper rather than black.
          context.fillStyle = '#ffffff';
          context.fillRect(0, 0, width, height);
          context.imageSmoothingQuality = 'high';
          context.drawImage(image, 0, 0, width, height);
          const encoded = canvas.toDataURL('image/jpeg', quality);
          return encoded.startsWith('data:image/jpeg') ? encoded : null;
        },
      });
    image.onerror = () => resolve(null);
    image.src = dataUrl;
  });
}

export const browserImagePlatform: ImagePlatform = { readAsDataUrl, decode };
