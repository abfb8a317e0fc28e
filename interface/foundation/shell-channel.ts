// The host's command channel as the page sees it.
//
// The desktop host (its window, or its loopback serve mode) defines one internals object on the
// window before any interface script runs:
//
//   window.__QUENBY_INTERNALS__ = { invoke(command: string, args: object): Promise<unknown> }
//
// `invoke` resolves with the command's JSON result and rejects with the host's failure sentence
// (a string). The interface never talks to the host in any other way, so it cannot tell the two
// transports apart. Without this object the page runs as a plain browser preview.

export const shellInternalsName = '__QUENBY_INTERNALS__';

export type ShellInvoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

interface ShellInternals {
  invoke: ShellInvoke;
}

function findInternals(): ShellInternals | null {
  if (typeof window === 'undefined') return null;
  const candidate = (window as unknown as Record<string, unknown>)[shellInternalsName];
  if (candidate && typeof (candidate as ShellInternals).invoke === 'function') {
    return candidate as ShellInternals;
  }
  return null;
}

/** True when the page runs inside the desktop shell. */
export function hasShell(): boolean {
  return findInternals() !== null;
}

let channel: Promise<ShellInvoke> | null = null;

// The entry point is looked up once, on the first command; every later call reuses the same
// pending result, so a channel that cannot be reached fails every command the same way.
function getChannel(): Promise<ShellInvoke> {
  channel ??= new Promise<ShellInvoke>((resolve, reject) => {
    const internals = findInternals();
    if (!internals) {
      reject(new Error('The Quenby desktop command channel is not available.'));
      return;
    }
    resolve((command, args) => internals.invoke(command, args ?? {}));
  });
  return channel;
}

/**
 * Runs one host command. A failure rejects with whatever the host gave (its sentence, as a
 * string); `errorText` turns any rejection into text.
 */
export async function invokeCommand<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const invoke = await getChannel();
  return (await invoke(command, args)) as T;
}

/** The message of an error, or the text form of anything else that was thrown. */
export function errorText(reason: unknown): string {
  if (reason instanceof Error) return reason.message;
  if (typeof reason === 'string') return reason;
  try {
    return String(reason);
  } catch {
    return 'Unknown error';
  }
}

/** Forgets the cached channel; only tests need this, between simulated page loads. */
export function resetShellChannelForTests(): void {
  channel = null;
}
