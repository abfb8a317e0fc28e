// Shrinks and re-encodes one picture away from the page's thread: decoding, drawing and JPEG
// encoding of a camera photo take tens of milliseconds each, which a long import would otherwise
// spend on the thread that draws the screen. The rules are the editor's (image-intake.ts).

export interface PictureJob {
  id: number;
  bytes: ArrayBuffer;
  type: string;
  maxSide: number;
  quality: number;
  /** The file is a JPEG small enough to go in unchanged when it needs no shrinking. */
  keepIfSmall: boolean;
}

export type PictureAnswer =
  | { id: number; kind: 'original'; width?: number; height?: number }
  | { id: number; kind: 'encoded'; bytes: ArrayBuffer; width: number; height: number }
  | { id: number; kind: 'unsupported' };

interface WorkerScope {
  onmessage: ((event: MessageEvent<PictureJob>) => void) | null;
  postMessage(message: PictureAnswer, transfer?: Transferable[]): void;
}

async function prepare(
  job: PictureJob,
): Promise<{ answer: PictureAnswer; transfer: Transferable[] }> {
  const { id } = job;
  if (typeof OffscreenCanvas === 'undefined' || typeof createImageBitmap !== 'function') {
    return { answer: { id, kind: 'unsupported' }, transfer: [] };
  }
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(new Blob([job.bytes], { type: job.type }));
  } catch {
    // Not decodable here: it goes in as it came, as the editor does.
    return { answer: { id, kind: 'original' }, transfer: [] };
  }
  try {
    const { width, height } = bitmap;
    if (!(width > 0) || !(height > 0)) return { answer: { id, kind: 'original' }, transfer: [] };
    const scale = Math.min(1, job.maxSide / Math.max(width, height));
    if (scale === 1 && job.keepIfSmall) {
      return { answer: { id, kind: 'original', width, height }, transfer: [] };
    }
    const targetWidth = Math.max(1, Math.round(width * scale));
    const targetHeight = Math.max(1, Math.round(height * scale));
    const canvas = new OffscreenCanvas(targetWidth, targetHeight);
    const context = canvas.getContext('2d');
    if (!context) return { answer: { id, kind: 'unsupported' }, transfer: [] };
    // JPEG keeps no transparency; clear areas become white paper rather than black.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, targetWidth, targetHeight);
    context.imageSmoothingQuality = 'high';
    context.drawImage(bitmap, 0, 0, targetWidth, targetHeight);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: job.quality });
    if (blob.type !== 'image/jpeg') return { answer: { id, kind: 'unsupported' }, transfer: [] };
    const bytes = await blob.arrayBuffer();
    return {
      answer: { id, kind: 'encoded', bytes, width: targetWidth, height: targetHeight },
      transfer: [bytes],
    };
  } finally {
    bitmap.close();
  }
}

const scope = self as unknown as WorkerScope;
scope.onmessage = (event) => {
  void prepare(event.data).then(
    ({ answer, transfer }) => scope.postMessage(answer, transfer),
    () => scope.postMessage({ id: event.data.id, kind: 'unsupported' }),
  );
};
