// Saving never waits behind the network: with a local model service that takes connections and
// never answers, and every network thread of the host held by downloads and a chat, what the
// user writes still reaches the vault, from the page as the app writes it.
import net from 'node:net';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld, type RunningHost } from './harness';
import { fakeOllamaPort } from './fake-ollama';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;
let silent: { close(): Promise<void> } | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  await silent?.close();
  silent = undefined;
});

const draftsKey = 'norv.entryDrafts.v1';

/** A service on the model service's address that accepts every connection and says nothing. */
async function startSilentService(): Promise<{ accepted(): number; close(): Promise<void> }> {
  const sockets = new Set<net.Socket>();
  let accepted = 0;
  const server = net.createServer((socket) => {
    accepted += 1;
    sockets.add(socket);
    socket.on('error', () => {});
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(fakeOllamaPort, '127.0.0.1', () => resolve());
  });
  return {
    accepted: () => accepted,
    close: () =>
      new Promise<void>((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => resolve());
      }),
  };
}

/** Starts a command and keeps whether it has answered; the host may still be holding it at the end. */
function pending(host: RunningHost, command: string, args: unknown) {
  const state = { answered: false };
  void ipc(host, command, args).then(
    () => (state.answered = true),
    () => {},
  );
  return state;
}

describe('the host under a silent model service', () => {
  it('saves drafts and 2 KB writes while every network thread waits', async () => {
    const service = await startSilentService();
    silent = service;
    world = await openWorld();
    const { page, host } = world;
    expect(
      (
        await ipc(host, 'quenby_write_storage_value', {
          key: 'norv.aiPrefs',
          value: JSON.stringify({ setupCompleted: true }),
        })
      ).status,
    ).toBe(200);
    await openApp(page, host);

    // Ten downloads and a chat: more than the host's network threads.
    const waiting = Array.from({ length: 10 }, () =>
      pending(host, 'quenby_pull_ollama_model', { model: 'llama3' }),
    );
    const token = await ipc(host, 'quenby_create_ai_approval_token', { requestId: 'chat-1' });
    expect(token.status).toBe(200);
    waiting.push(
      pending(host, 'quenby_run_approved_ai_request', {
        request: {
          id: 'chat-1',
          featureId: 'companion-chat',
          approvedAt: new Date().toISOString(),
          approvalToken: token.body,
          provider: { kind: 'local', id: 'local', label: 'Ollama', model: 'llama3' },
          messages: { system: 'Be kind.', user: 'Hello' },
          audit: {
            contextCount: 0,
            excludedContextCount: 0,
            promptCharacterCount: 5,
            approvedTextCharacterCount: 5,
            contextCharacterCount: 0,
            estimatedTokenCount: 2,
            skippedForBudgetCount: 0,
            truncatedContextCount: 0,
          },
        },
      }),
    );
    // The service holds a connection for every network thread.
    await expect.poll(() => service.accepted(), { timeout: 10_000 }).toBeGreaterThanOrEqual(8);

    // What the user types is saved as a draft, as on any day.
    await goInApp(page, '/new');
    await page.locator('.quenby-editor__text').click();
    await page.keyboard.type('Still saved while the model service hangs');
    await expect
      .poll(
        async () => {
          const answer = await ipc(host, 'quenby_read_storage_values', { keys: [draftsKey] });
          return (answer.body as Record<string, string>)[draftsKey] ?? '';
        },
        { timeout: 10_000 },
      )
      .toContain('Still saved while the model service hangs');

    // A 2 KB write, as the page sends it, answers; none of the network commands has.
    for (let i = 0; i < 5; i += 1) {
      const written = await page.evaluate(async (value) => {
        const internals = (
          window as unknown as {
            __QUENBY_INTERNALS__: { invoke(command: string, args: unknown): Promise<unknown> };
          }
        ).__QUENBY_INTERNALS__;
        await internals.invoke('quenby_write_storage_value', { key: 'norv.pressure', value });
        return true;
      }, `${i}`.repeat(2048));
      expect(written).toBe(true);
    }
    expect(waiting.filter((call) => call.answered)).toEqual([]);
  });
});
