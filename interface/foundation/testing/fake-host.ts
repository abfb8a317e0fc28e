import { vi } from 'vitest';
import { resetShellChannelForTests, shellInternalsName } from '../shell-channel';
import { resetStorageStateForTests } from '../storage-state';

interface HeldCall {
  command: string;
  args: Record<string, unknown>;
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

/**
 * A stand-in for the desktop host's command channel with an in-memory vault. Storage commands
 * can be held (to settle later, in any order) or made to fail with a sentence.
 */
export class FakeHost {
  readonly vault = new Map<string, string>();
  readonly calls: Array<{ command: string; args: Record<string, unknown> }> = [];
  readonly held: HeldCall[] = [];
  hold = false;
  failures = new Map<string, string>();
  /** Fails one call with the sentence it returns, when it returns one. */
  failWhen: ((command: string, args: Record<string, unknown>) => string | undefined) | null = null;
  /** Parts of long values, held until the last one comes, as the host holds them. */
  private readonly parts = new Map<string, { upload: unknown; next: number; text: string }>();

  install(): this {
    resetShellChannelForTests();
    resetStorageStateForTests();
    delete window.quenbyDesktop;
    delete window.norvDesktop;
    (window as unknown as Record<string, unknown>)[shellInternalsName] = {
      invoke: (command: string, args: Record<string, unknown>) => this.invoke(command, args),
    };
    return this;
  }

  writes(): string[] {
    return this.calls
      .filter((call) => call.command === 'quenby_write_storage_value')
      .map((call) => `${String(call.args.key)}=${String(call.args.value)}`);
  }

  /** Lets the oldest held command run (or fail with `failure`). */
  async release(failure?: string): Promise<void> {
    await settle();
    const call = this.held.shift();
    if (!call) throw new Error('No held command to release.');
    if (failure) call.reject(failure);
    else call.resolve(this.apply(call.command, call.args));
    await settle();
  }

  private invoke(command: string, args: Record<string, unknown>): Promise<unknown> {
    this.calls.push({ command, args });
    const failure = this.failures.get(command) ?? this.failWhen?.(command, args);
    if (failure) return Promise.reject(failure);
    if (this.hold && command !== 'quenby_read_storage_values') {
      return new Promise((resolve, reject) => this.held.push({ command, args, resolve, reject }));
    }
    return Promise.resolve(this.apply(command, args));
  }

  private apply(command: string, args: Record<string, unknown>): unknown {
    switch (command) {
      case 'quenby_read_storage_values': {
        const out: Record<string, string> = {};
        for (const key of args.keys as string[]) {
          const value = this.vault.get(key);
          if (value !== undefined) out[key] = value;
        }
        return out;
      }
      case 'quenby_write_storage_value': {
        const key = String(args.key);
        if (args.upload === undefined) {
          this.parts.delete(key);
          this.vault.set(key, String(args.value));
          return null;
        }
        const part = Number(args.part);
        const held = part === 0 ? { upload: args.upload, next: 0, text: '' } : this.parts.get(key);
        if (!held || held.upload !== args.upload || held.next !== part) {
          this.parts.delete(key);
          throw new Error('A part came out of order.');
        }
        held.text += String(args.value);
        held.next += 1;
        this.parts.set(key, held);
        if (held.next === Number(args.parts)) {
          this.parts.delete(key);
          this.vault.set(key, held.text);
        }
        return null;
      }
      case 'quenby_remove_storage_value':
        this.vault.delete(String(args.key));
        return null;
      case 'quenby_list_storage_keys': {
        const prefix = String(args.prefix);
        return [...this.vault.keys()].filter((key) => key.startsWith(prefix)).sort();
      }
      default:
        return null;
    }
  }
}

export function removeShell(): void {
  resetShellChannelForTests();
  resetStorageStateForTests();
  delete window.quenbyDesktop;
  delete window.norvDesktop;
  delete (window as unknown as Record<string, unknown>)[shellInternalsName];
}

/** Lets every settled promise run its handlers. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * Makes local storage refuse any value longer than `limit` characters, as a full store does
 * (a real one holds about 5 MB per origin). Undo with `vi.restoreAllMocks()`.
 */
export function refuseLocalValuesOver(limit: number): void {
  const setItem = Storage.prototype.setItem;
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (
    this: Storage,
    key: string,
    value: string,
  ) {
    if (String(value).length > limit) {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    setItem.call(this, key, value);
  });
}
