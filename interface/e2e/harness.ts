// Drives the real host in serve mode from Chromium. Every test gets its own data folder, its own
// host process and its own browser profile; the whole run sits inside one private D-Bus session
// with its own keyring (scripts/with-private-keyring.sh), so nothing touches the user's own.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type BrowserContext, type Page } from 'playwright-core';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

/** The program under test; QUENBY_BIN points elsewhere when needed. */
export const quenbyBinary = process.env.QUENBY_BIN ?? path.join(repoRoot, 'build/default/quenby');

const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export interface RunningHost {
  /** The page address printed by the host, token included. */
  url: string;
  origin: string;
  port: number;
  token: string;
  process: ChildProcess;
  /** Ends the host with `signal` and resolves with its exit code (null when killed). */
  stop(signal?: NodeJS.Signals): Promise<number | null>;
}

const serveLine = /^QUENBY_SERVE_URL=(http:\/\/127\.0\.0\.1:(\d+)\/desktop\.html#token=(.+))$/;

/**
 * Starts `quenby --serve` on `dataHome` and waits for its address line. `env` adds to the
 * environment (a keyring session of its own, for example).
 */
export async function startHost(
  dataHome: string,
  port = 0,
  env: NodeJS.ProcessEnv = {},
): Promise<RunningHost> {
  const child = spawn(quenbyBinary, ['--serve', '--port', String(port)], {
    env: { ...process.env, ...env, XDG_DATA_HOME: dataHome },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.setEncoding('utf8').on('data', (chunk: string) => (stderr += chunk));
  const exited = new Promise<number | null>((resolve) =>
    child.once('exit', (code) => resolve(code)),
  );

  const url = await new Promise<string>((resolve, reject) => {
    let buffer = '';
    const timer = setTimeout(
      () => reject(new Error(`No serve line within 20 s. ${stderr}`)),
      20_000,
    );
    child.stdout.setEncoding('utf8').on('data', (chunk: string) => {
      buffer += chunk;
      for (const line of buffer.split('\n').slice(0, -1)) {
        const match = serveLine.exec(line.trim());
        if (match) {
          clearTimeout(timer);
          resolve(match[1]!);
        }
      }
      buffer = buffer.slice(buffer.lastIndexOf('\n') + 1);
    });
    void exited.then((code) => {
      clearTimeout(timer);
      reject(new Error(`The host exited (${code}) before serving. ${stderr}`));
    });
  });

  const match = serveLine.exec(`QUENBY_SERVE_URL=${url}`)!;
  return {
    url,
    origin: `http://127.0.0.1:${match[2]}`,
    port: Number(match[2]),
    token: decodeURIComponent(match[3]!),
    process: child,
    stop: async (signal = 'SIGTERM') => {
      if (child.exitCode === null && child.signalCode === null) child.kill(signal);
      return exited;
    },
  };
}

export interface IpcOptions {
  token?: string;
  origin?: string;
  host?: string;
}

/** Sends one command the way the page does, optionally with a forged token, Origin or Host. */
export function ipc(
  target: RunningHost,
  command: string,
  args: unknown = {},
  options: IpcOptions = {},
): Promise<{ status: number; body: unknown }> {
  const payload = JSON.stringify(args);
  const headers: Record<string, string> = {
    'Content-Type': 'application/json',
    'Content-Length': String(Buffer.byteLength(payload)),
    Host: options.host ?? `127.0.0.1:${target.port}`,
    'X-Quenby-Token': options.token ?? target.token,
  };
  if (options.origin !== undefined) headers.Origin = options.origin;
  return new Promise((resolve, reject) => {
    const request = http.request(
      { host: '127.0.0.1', port: target.port, method: 'POST', path: `/ipc/${command}`, headers },
      (response) => {
        let text = '';
        response.setEncoding('utf8').on('data', (chunk: string) => (text += chunk));
        response.on('end', () => {
          let body: unknown = text;
          try {
            body = text === '' ? null : JSON.parse(text);
          } catch {
            // Not JSON: keep the text.
          }
          resolve({ status: response.statusCode ?? 0, body });
        });
      },
    );
    request.on('error', reject);
    request.end(payload);
  });
}

/** A Chromium profile of its own in a fresh folder. */
export async function openBrowser(
  options: { colorScheme?: 'light' | 'dark' } = {},
): Promise<{ context: BrowserContext; close(): Promise<void> }> {
  const profile = await mkdtemp(path.join(tmpdir(), 'quenby-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.QUENBY_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: chromiumArgs,
    viewport: { width: 1280, height: 860 },
    colorScheme: options.colorScheme ?? 'light',
  });
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

/** Loads the host's page and waits until the interface has replaced the boot screen. */
export async function openApp(page: Page, target: RunningHost): Promise<void> {
  await page.goto(target.url);
  await page.waitForFunction(
    () =>
      !document.querySelector('#root .quenby-boot') &&
      document.querySelector('#root')?.childElementCount,
  );
}

/** Moves the running app to `path` the way a link inside it would (the host serves only its files). */
export async function goInApp(page: Page, to: string): Promise<void> {
  await page.evaluate((target) => {
    window.history.pushState(window.history.state, '', target);
    window.dispatchEvent(new PopStateEvent('popstate', { state: window.history.state }));
  }, to);
}

/** A private data folder for one test. */
export async function makeDataHome(): Promise<{ dir: string; remove(): Promise<void> }> {
  const dir = await mkdtemp(path.join(tmpdir(), 'quenby-data-'));
  return { dir, remove: () => rm(dir, { recursive: true, force: true }) };
}

/** Every file under `dir`, with its content. */
export async function readTree(dir: string): Promise<Array<{ file: string; content: Buffer }>> {
  const out: Array<{ file: string; content: Buffer }> = [];
  const walk = async (at: string) => {
    for (const entry of await readdir(at, { withFileTypes: true })) {
      const full = path.join(at, entry.name);
      if (entry.isDirectory()) await walk(full);
      else if (entry.isFile()) out.push({ file: full, content: await readFile(full) });
    }
  };
  await walk(dir).catch(() => {});
  return out;
}

/**
 * One test's world: a data folder, a host serving it and a browser. `restartHost` stops the host
 * (SIGTERM, or SIGKILL to simulate a crash) and starts it again on the same port, so the page
 * keeps its origin and therefore its local storage.
 */
export async function openWorld(
  options: { colorScheme?: 'light' | 'dark'; env?: NodeJS.ProcessEnv } = {},
) {
  const data = await makeDataHome();
  let host = await startHost(data.dir, 0, options.env);
  const browser = await openBrowser(options);
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  return {
    data,
    page,
    context: browser.context,
    get host() {
      return host;
    },
    async restartHost(signal: NodeJS.Signals = 'SIGTERM') {
      await host.stop(signal);
      host = await startHost(data.dir, host.port, options.env);
      return host;
    },
    async close() {
      await browser.close().catch(() => {});
      await host.stop().catch(() => null);
      await data.remove();
    },
  };
}
