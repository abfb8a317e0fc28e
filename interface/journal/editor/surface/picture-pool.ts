// Pictures prepared by a few workers at once, for work that takes in many pictures (an import).
// Each picture follows the editor's rules (image-intake.ts) and gives the same kind of data URL;
// where a worker cannot do it (no workers, no off-screen canvas, a worker that fails), the
// picture is prepared on the page's thread instead.

import { imageLimits, isImageFile, preparePicture } from './image-intake';
import type { PictureAnswer, PictureJob } from './picture-worker';

export interface PicturePool {
  /** The data URL to store for an image file, or null when the file is skipped. */
  prepare(file: File): Promise<string | null>;
  /** Ends the workers; pictures still waiting are prepared on the page's thread. */
  close(): void;
}

function dataUrlOf(blob: Blob): Promise<string | null> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(blob);
  });
}

/** The length of the data URL a FileReader makes for a file of this type and size. */
function dataUrlLength(type: string, bytes: number): number {
  return `data:${type};base64,`.length + Math.ceil(bytes / 3) * 4;
}

export function workersFit(): boolean {
  return typeof Worker === 'function' && typeof OffscreenCanvas === 'function';
}

export function createPicturePool(
  size = Math.min(4, Math.max(1, navigator.hardwareConcurrency || 2)),
): PicturePool {
  const waiting = new Map<number, (answer: PictureAnswer) => void>();
  const idle: Worker[] = [];
  const queue: { job: PictureJob; settle: (answer: PictureAnswer) => void }[] = [];
  let workers: Worker[] = [];
  let broken = !workersFit();
  let nextId = 1;

  const giveUp = () => {
    broken = true;
    for (const worker of workers) worker.terminate();
    workers = [];
    idle.length = 0;
    for (const settle of waiting.values()) settle({ id: 0, kind: 'unsupported' });
    waiting.clear();
    for (const { job, settle } of queue.splice(0)) settle({ id: job.id, kind: 'unsupported' });
  };

  const pump = () => {
    while (!broken && idle.length > 0 && queue.length > 0) {
      const worker = idle.pop()!;
      const { job, settle } = queue.shift()!;
      waiting.set(job.id, (answer) => {
        idle.push(worker);
        settle(answer);
        pump();
      });
      worker.postMessage(job, [job.bytes]);
    }
  };

  const start = () => {
    if (broken || workers.length > 0) return;
    try {
      for (let at = 0; at < size; at += 1) {
        const worker = new Worker(new URL('./picture-worker.ts', import.meta.url), {
          type: 'module',
        });
        worker.onmessage = (event: MessageEvent<PictureAnswer>) => {
          const settle = waiting.get(event.data.id);
          waiting.delete(event.data.id);
          settle?.(event.data);
        };
        worker.onerror = (event) => {
          event.preventDefault();
          giveUp();
        };
        workers.push(worker);
        idle.push(worker);
      }
    } catch {
      giveUp();
    }
  };

  const offThread = (job: PictureJob) =>
    new Promise<PictureAnswer>((settle) => {
      start();
      if (broken) {
        settle({ id: job.id, kind: 'unsupported' });
        return;
      }
      queue.push({ job, settle });
      pump();
    });

  return {
    async prepare(file) {
      // The editor's own checks first: the same files are skipped.
      if (
        broken ||
        !isImageFile(file) ||
        /svg/i.test(file.type) ||
        file.size > imageLimits.maxFileBytes
      ) {
        return (await preparePicture(file))?.dataUrl ?? null;
      }
      const answer = await offThread({
        id: nextId++,
        bytes: await file.arrayBuffer(),
        type: file.type,
        maxSide: imageLimits.maxSide,
        quality: imageLimits.jpegQuality,
        keepIfSmall:
          file.type.toLowerCase() === 'image/jpeg' &&
          dataUrlLength(file.type, file.size) < imageLimits.keepJpegBelowChars,
      });
      if (answer.kind === 'unsupported') return (await preparePicture(file))?.dataUrl ?? null;
      if (answer.kind === 'original') return dataUrlOf(file);
      return dataUrlOf(new Blob([answer.bytes], { type: 'image/jpeg' }));
    },
    close() {
      giveUp();
    },
  };
}
