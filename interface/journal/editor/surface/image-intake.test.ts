// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { jpegBytes, pngBytes, sizeFromDataUrl } from '../testing/pictures';
import {
  browserImagePlatform,
  imageLimits,
  prepareImage,
  type ImagePlatform,
} from './image-intake';

const encoded = (width: number, height: number, quality: number) =>
  `data:image/jpeg;base64,ENCODED-${width}x${height}@${quality}`;

/** Reads files for real; decodes by the size written in the generated picture. */
function platform(options: { encodeFails?: boolean } = {}) {
  const toJpeg = vi.fn((width: number, height: number, quality: number) =>
    options.encodeFails ? null : encoded(width, height, quality),
  );
  const decoder: ImagePlatform = {
    readAsDataUrl: browserImagePlatform.readAsDataUrl,
    decode: async (dataUrl) => {
      const size = sizeFromDataUrl(dataUrl);
      return size && { ...size, toJpeg };
    },
  };
  return { decoder, toJpeg };
}

const file = (bytes: Uint8Array, name: string, type: string) =>
  new File([bytes as BlobPart], name, { type });

const unsupported = '[Quenby] Skipping unsupported image type:';
const tooLarge = '[Quenby] Skipping image larger than 8 MB:';

describe('image intake', () => {
  it.each([
    ['a PNG twice the longest side', pngBytes(3200, 2000), 'image/png', [1600, 1000]],
    ['a wide PNG, rounded to the nearest pixel', pngBytes(3201, 1000), 'image/png', [1600, 500]],
    ['a tall PNG', pngBytes(900, 2400), 'image/png', [600, 1600]],
    ['a small PNG (re-encoded all the same)', pngBytes(40, 30), 'image/png', [40, 30]],
    ['a large JPEG', jpegBytes(2000, 1000), 'image/jpeg', [2000 * 0.8, 1000 * 0.8]],
    ['a small JPEG with a long data URL', jpegBytes(800, 600, 300_000), 'image/jpeg', [800, 600]],
    ['a GIF', pngBytes(100, 100), 'image/gif', [100, 100]],
  ])('re-encodes %s as a JPEG at 0.82', async (_, bytes, type, [width, height]) => {
    const { decoder, toJpeg } = platform();
    const src = await prepareImage(file(bytes, 'picture', type), decoder);
    expect(toJpeg).toHaveBeenCalledOnce();
    expect(src).toBe(encoded(width!, height!, imageLimits.jpegQuality));
  });

  it('keeps a small JPEG whose data URL is short as it came', async () => {
    const { decoder, toJpeg } = platform();
    const bytes = jpegBytes(1600, 1200, 290_000); // about 387,000 characters as a data URL
    const src = await prepareImage(file(bytes, 'photo.jpg', 'image/jpeg'), decoder);
    expect(toJpeg).not.toHaveBeenCalled();
    expect(src!.length).toBeLessThan(imageLimits.keepJpegBelowChars);
    expect(sizeFromDataUrl(src!)).toEqual({ width: 1600, height: 1200 });
  });

  it.each([
    ['an SVG by its type', 'drawing', 'image/svg+xml', 8, unsupported, 'image/svg+xml'],
    ['an SVG by its name', 'drawing.SVG', 'image/png', 8, unsupported, 'image/png'],
    ['a file that is no picture', 'notes.txt', 'text/plain', 8, unsupported, 'text/plain'],
    [
      'a picture over 8 MiB',
      'huge.png',
      'image/png',
      imageLimits.maxFileBytes + 1,
      tooLarge,
      'huge.png',
    ],
  ])('skips %s with a developer warning', async (_, name, type, size, warning, detail) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const bytes = new Uint8Array(size);
    const { decoder, toJpeg } = platform();
    expect(await prepareImage(file(bytes, name, type), decoder)).toBeNull();
    expect(toJpeg).not.toHaveBeenCalled();
    expect(warn.mock.calls).toEqual([[warning, detail]]);
  });

  it('accepts a picture of exactly 8 MiB', async () => {
    const bytes = new Uint8Array(imageLimits.maxFileBytes);
    bytes.set(pngBytes(10, 10));
    const { decoder } = platform();
    expect(await prepareImage(file(bytes, 'edge.png', 'image/png'), decoder)).toBe(
      encoded(10, 10, imageLimits.jpegQuality),
    );
  });

  it('inserts the data URL unchanged when the picture cannot be decoded or re-encoded', async () => {
    const undecodable = file(new Uint8Array([1, 2, 3, 4]), 'odd.heic', 'image/heic');
    const { decoder } = platform();
    expect(await prepareImage(undecodable, decoder)).toBe('data:image/heic;base64,AQIDBA==');

    const png = file(pngBytes(2000, 100), 'wide.png', 'image/png');
    const failing = platform({ encodeFails: true });
    const src = await prepareImage(png, failing.decoder);
    expect(failing.toJpeg).toHaveBeenCalledWith(1600, 80, 0.82);
    expect(src).toMatch(/^data:image\/png;base64,/);
  });

  it('stops silently when the file reads as nothing', async () => {
    const warn = vi.spyOn(console, 'warn');
    const silent: ImagePlatform = { readAsDataUrl: async () => null, decode: vi.fn() };
    expect(await prepareImage(file(pngBytes(4, 4), 'a.png', 'image/png'), silent)).toBeNull();
    expect(silent.decode).not.toHaveBeenCalled();
    expect(warn).not.toHaveBeenCalled();
  });
});
