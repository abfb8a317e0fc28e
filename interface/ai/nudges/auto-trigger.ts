// The automatic nudge: after a pause in writing, when there is enough text and the last
// automatic request is long enough ago. A key press only restarts one timer.

import { plainTextFromBody } from '../../journal';

export const autoNudgePauseMs = 6_000;
export const autoNudgeSpacingMs = 45_000;
export const autoNudgeMinCharacters = 40;

export interface TriggerClock {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const systemClock: TriggerClock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

export interface AutoNudgeTriggerOptions {
  /** The body as it stands when the pause ends. */
  readBody(): string;
  /** Starts an automatic request. */
  fire(): void;
  clock?: TriggerClock;
}

/**
 * Armed only while automatic nudges may run (enabled, automatic, Tamsel shown, no card, no
 * consent waiting and no request in flight). While armed, every body change restarts the pause.
 */
export class AutoNudgeTrigger {
  private armed = false;
  private timer: unknown = undefined;
  /** When the last automatic request began; none before the first. */
  private lastRequestAt: number | null = null;
  private readonly clock: TriggerClock;

  constructor(private readonly options: AutoNudgeTriggerOptions) {
    this.clock = options.clock ?? systemClock;
  }

  /** Arms or disarms; arming (again) restarts the pause. */
  setArmed(armed: boolean): void {
    this.armed = armed;
    this.restart();
  }

  /** The body changed: the pause starts again. */
  bodyChanged(): void {
    if (this.armed) this.restart();
  }

  dispose(): void {
    this.armed = false;
    this.stop();
  }

  private stop(): void {
    if (this.timer !== undefined) this.clock.clearTimeout(this.timer);
    this.timer = undefined;
  }

  private restart(): void {
    this.stop();
    if (this.armed) this.timer = this.clock.setTimeout(() => this.pauseEnded(), autoNudgePauseMs);
  }

  private pauseEnded(): void {
    this.timer = undefined;
    if (!this.armed) return;
    const now = this.clock.now();
    if (this.lastRequestAt !== null && now - this.lastRequestAt < autoNudgeSpacingMs) return;
    if (plainTextFromBody(this.options.readBody()).length < autoNudgeMinCharacters) return;
    this.lastRequestAt = now;
    this.options.fire();
  }
}
