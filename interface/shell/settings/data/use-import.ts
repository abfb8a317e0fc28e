// The import sheet's behaviour: choose, read and preview (nothing written), then take the
// entries in at once. Cancelling is possible until the write begins.

import { useCallback, useRef, useState } from 'react';
import type { Entry, Journal } from '../../../journal';
import { createPicturePool } from '../../../journal/editor';
import {
  browserPictureSupport,
  ImportCancelled,
  planImport,
  runImport,
  type ImportOutcome,
  type ImportPlan,
  type ImportProgress,
  type PickedFile,
} from '../../../workspace/import';

export type ImportStage =
  | { kind: 'choose' }
  | { kind: 'reading'; done: number; total: number }
  /** The English sentence it stopped with; none when it gave no sentence of its own. */
  | { kind: 'error'; message: string | null }
  | { kind: 'preview'; plan: ImportPlan }
  | { kind: 'importing'; plan: ImportPlan; progress: ImportProgress };

interface ImportHookOptions {
  /** The workspace's lists now. */
  lists(): { journals: readonly Journal[]; entries: readonly Entry[] };
  setBusy(busy: boolean): void;
  onImported(outcome: ImportOutcome): void;
}

function sentenceOf(error: unknown): string | null {
  return error instanceof Error && error.message ? error.message : null;
}

export function useImport({ lists, setBusy, onImported }: ImportHookOptions) {
  const [open, setOpen] = useState(false);
  const [stage, setStage] = useState<ImportStage>({ kind: 'choose' });
  // Each reading or import has a number; a newer one (or a cancel) makes the older one stop.
  const current = useRef(0);

  const stop = useCallback(() => {
    current.current += 1;
  }, []);

  const preview = useCallback(
    async (picked: PickedFile[]) => {
      const run = ++current.current;
      const cancelled = () => run !== current.current;
      setStage({ kind: 'reading', done: 0, total: 0 });
      try {
        const { journals, entries } = lists();
        const plan = await planImport(picked, {
          journals,
          entries,
          pictures: browserPictureSupport,
          cancelled,
          onProgress: ({ done, total }) => {
            if (!cancelled()) setStage({ kind: 'reading', done, total });
          },
        });
        if (!cancelled()) setStage({ kind: 'preview', plan });
      } catch (error) {
        if (cancelled() || error instanceof ImportCancelled) return;
        console.warn('Quenby could not read the files to import.', error);
        setStage({ kind: 'error', message: sentenceOf(error) });
      }
    },
    [lists],
  );

  const confirm = useCallback(
    async (plan: ImportPlan) => {
      const run = ++current.current;
      const cancelled = () => run !== current.current;
      setStage({ kind: 'importing', plan, progress: { stage: 'pictures', done: 0, total: 0 } });
      setBusy(true);
      // A few workers shrink and re-encode the pictures, away from the thread that draws.
      const pictures = createPicturePool();
      try {
        const outcome = await runImport(plan, {
          preparePicture: (file) => pictures.prepare(file),
          current: lists,
          cancelled,
          onProgress: (progress) => {
            if (!cancelled()) setStage({ kind: 'importing', plan, progress });
          },
        });
        setOpen(false);
        onImported(outcome);
      } catch (error) {
        if (error instanceof ImportCancelled) return;
        setStage({ kind: 'error', message: sentenceOf(error) });
      } finally {
        pictures.close();
        setBusy(false);
      }
    },
    [lists, setBusy, onImported],
  );

  const saving = stage.kind === 'importing' && stage.progress.stage === 'saving';

  return {
    open,
    stage,
    saving,
    start: () => {
      stop();
      setStage({ kind: 'choose' });
      setOpen(true);
    },
    /** Closing the sheet cancels a reading or an import that has not begun its write. */
    close: () => {
      if (saving) return;
      stop();
      setOpen(false);
    },
    again: () => {
      stop();
      setStage({ kind: 'choose' });
    },
    preview: (picked: PickedFile[]) => void preview(picked),
    confirm: (plan: ImportPlan) => void confirm(plan),
  };
}
