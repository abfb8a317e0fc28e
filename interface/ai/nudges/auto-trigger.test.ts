import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AutoNudgeTrigger } from './auto-trigger';

// The clock of these tests: vitest's fake timers drive both the timer and the time.
const clock = {
  now: () => Date.now(),
  setTimeout: (run: () => void, ms: number) => setTimeout(run, ms),
  clearTimeout: (handle: unknown) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

let body = '';
let fired: number[] = [];
let trigger: AutoNudgeTrigger;

/** Types `text` one character a key press, 100 ms apart, as the body of a paragraph. */
function typeInto(text: string) {
  for (const character of text) {
    body = `<p>${body.slice(3, -4)}${character}</p>`;
    trigger.bodyChanged();
    vi.advanceTimersByTime(100);
  }
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-03-10T12:00:00.000Z') });
  body = '<p></p>';
  fired = [];
  trigger = new AutoNudgeTrigger({
    readBody: () => body,
    fire: () => fired.push(Date.now()),
    clock,
  });
  trigger.setArmed(true);
});

afterEach(() => {
  trigger.dispose();
  vi.useRealTimers();
});

describe('the automatic nudge', () => {
  it('stays quiet after 39 plain characters and starts 6 s after the 40th key press', () => {
    typeInto('x'.repeat(39));
    vi.advanceTimersByTime(60_000);
    expect(fired).toEqual([]);

    typeInto('y');
    const lastKey = Date.now() - 100;
    vi.advanceTimersByTime(5_899);
    expect(fired).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(fired).toEqual([lastKey + 6_000]);
  });

  it('counts plain text, not markup', () => {
    body = `<p><strong>${'a'.repeat(20)}</strong></p><p>${'b'.repeat(19)}</p>`;
    trigger.bodyChanged();
    vi.advanceTimersByTime(6_000);
    // 39 letters and the line between the paragraphs make 40 plain characters.
    expect(fired).toHaveLength(1);
  });

  it('leaves 45 s between automatic requests', () => {
    typeInto('a'.repeat(40));
    vi.advanceTimersByTime(6_000);
    const first = fired[0]!;
    // Writing on: every pause ending within 45 s of the first request starts nothing.
    typeInto(' more');
    vi.advanceTimersByTime(6_000);
    // The last pause ends 44 s after the first request.
    vi.setSystemTime(first + 38_000);
    typeInto('!');
    vi.advanceTimersByTime(6_000);
    expect(Date.now() - first).toBe(44_100);
    expect(fired).toEqual([first]);
    typeInto('?');
    vi.advanceTimersByTime(6_000);
    expect(fired).toHaveLength(2);
    expect(fired[1]! - first).toBeGreaterThanOrEqual(45_000);
  });

  it('is disarmed while a card, a consent question or a request is there, and restarts the pause when armed again', () => {
    typeInto('a'.repeat(45));
    trigger.setArmed(false);
    vi.advanceTimersByTime(60_000);
    typeInto('b');
    vi.advanceTimersByTime(60_000);
    expect(fired).toEqual([]);

    trigger.setArmed(true);
    vi.advanceTimersByTime(5_999);
    expect(fired).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(fired).toHaveLength(1);
  });
});
