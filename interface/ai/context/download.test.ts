// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { entry, journal } from '../../journal/testing/fixtures';
import { downloadJournalForAiFile } from './journal-file';

const { createObjectURL, revokeObjectURL } = URL;

afterEach(() => {
  vi.useRealTimers();
  Object.assign(URL, { createObjectURL, revokeObjectURL });
});

describe('journal-for-AI download', () => {
  it('hands the built file to the web view as a download of its own name and type', async () => {
    vi.useFakeTimers();
    const blobs: Blob[] = [];
    const create = vi.fn((blob: Blob) => {
      blobs.push(blob);
      return 'blob:quenby/1';
    });
    const revoke = vi.fn();
    Object.assign(URL, { createObjectURL: create, revokeObjectURL: revoke });
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(this);
    });

    const file = downloadJournalForAiFile(
      { scope: 'all' },
      {
        lists: {
          journals: [journal('everyday', { kind: 'manual' }, true)],
          entries: [entry({ body: 'Tide.' })],
        },
        now: new Date(2026, 2, 10, 9, 0),
      },
    );

    expect(clicked).toHaveLength(1);
    expect(clicked[0]!.download).toBe('quenby-journal-for-ai-2026-03-10.md');
    expect(clicked[0]!.getAttribute('href')).toBe('blob:quenby/1');
    expect(blobs[0]!.type).toBe('text/markdown;charset=utf-8');
    expect(await blobs[0]!.text()).toBe(file.text);
    expect(document.querySelector('a')).toBeNull();
    // The address stays while a save dialog may still be open.
    expect(revoke).not.toHaveBeenCalled();
    vi.advanceTimersByTime(10 * 60_000);
    expect(revoke).toHaveBeenCalledWith('blob:quenby/1');
  });
});
