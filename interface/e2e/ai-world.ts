// Helpers the AI end-to-end tests share: stored values written and read through the host, the
// keyring of the private session, every command the page hands the host, and screenshots.
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import { ipc, readTree, type openWorld } from './harness';

export type World = Awaited<ReturnType<typeof openWorld>>;

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');

/** Every key the interface reads at start: everything it keeps in the vault. */
export const vaultKeys = [
  'norv.aiPrefs',
  'norv.autoBackup.v1',
  'norv.ai.chatSessions.v1',
  'norv.ai.cloudProviderSecretPresence.v1',
  'norv.entryDrafts.v1',
  'norv.entries.v1',
  'norv.editor.appearance',
  'norv.journals.v1',
  'norv.profile.v1',
  'norv.tamselStyle',
  'norv.theme',
];

export async function writeValue(world: World, key: string, value: unknown): Promise<void> {
  const answer = await ipc(world.host, 'quenby_write_storage_value', {
    key,
    value: typeof value === 'string' ? value : JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

/** The vault's values, decrypted by the host, as text. */
export async function vaultTexts(world: World): Promise<Record<string, string>> {
  const answer = await ipc(world.host, 'quenby_read_storage_values', { keys: vaultKeys });
  expect(answer.status).toBe(200);
  return answer.body as Record<string, string>;
}

export async function vaultValue<T>(world: World, key: string): Promise<T | undefined> {
  const text = (await vaultTexts(world))[key];
  return text === undefined ? undefined : (JSON.parse(text) as T);
}

/** Fails when `secret` is anywhere the app keeps or shows text: vault, local storage, page. */
export async function expectNowhere(world: World, secret: string): Promise<void> {
  for (const file of await readTree(world.data.dir)) {
    expect(file.content.includes(secret), file.file).toBe(false);
  }
  expect(Object.values(await vaultTexts(world)).join('\n')).not.toContain(secret);
  const page = await world.page.evaluate(() => ({
    storage: Object.keys(localStorage)
      .map((key) => `${key}=${localStorage.getItem(key)}`)
      .join('\n'),
    html: document.documentElement.outerHTML,
    fields: [...document.querySelectorAll('input, textarea')]
      .map((field) => (field as HTMLInputElement).value)
      .join('\n'),
  }));
  expect(page.storage).not.toContain(secret);
  expect(page.html).not.toContain(secret);
  expect(page.fields).not.toContain(secret);
}

const execFileAsync = promisify(execFile);

/** The provider key the keyring of this session holds for a profile, or null. */
export async function keyringKey(profileId: string): Promise<string | null> {
  try {
    const { stdout } = await execFileAsync('secret-tool', [
      'lookup',
      'service',
      'Quenby AI Provider Keys',
      'account',
      profileId,
    ]);
    return stdout === '' ? null : stdout;
  } catch {
    // secret-tool exits with 1 when there is no such item.
    return null;
  }
}

export interface SentCommand {
  command: string;
  body: string;
  at: number;
}

/** Records every command the page sends the host, with its body exactly as sent. */
export function recordCommands(page: Page): SentCommand[] {
  const sent: SentCommand[] = [];
  page.on('request', (request) => {
    const match = /\/ipc\/([a-z_]+)$/.exec(request.url());
    if (match) sent.push({ command: match[1]!, body: request.postData() ?? '', at: Date.now() });
  });
  return sent;
}

export async function shot(page: Page, name: string): Promise<string> {
  await mkdir(shots, { recursive: true });
  await page.waitForTimeout(250);
  const file = path.join(shots, `${name}.png`);
  await page.screenshot({ path: file, animations: 'disabled' });
  return file;
}

/** A proxy that keeps the first line of each connection and answers nothing. */
export interface ProxySink {
  url: string;
  lines: string[];
  close(): Promise<void>;
}
export async function startProxySink(): Promise<ProxySink> {
  const lines: string[] = [];
  const sockets = new Set<net.Socket>();
  const server = net.createServer((socket) => {
    sockets.add(socket);
    socket.once('data', (chunk) => {
      lines.push(chunk.toString('latin1').split('\r\n')[0]!);
      socket.destroy();
    });
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as net.AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    lines,
    close: () =>
      new Promise((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => resolve());
      }),
  };
}

/** The host's environment that sends every request for the internet through `sink`. */
export function throughProxy(sink: ProxySink): Record<string, string> {
  return { https_proxy: sink.url, HTTPS_PROXY: sink.url, no_proxy: '', NO_PROXY: '' };
}
