// A brand-new keyring for one test: its own D-Bus session and gnome-keyring in throwaway folders,
// created and unlocked the way a new user's login keyring is. It lives until `stop`, so a host
// can be started, killed and started again against the same keyring.
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

const busLine = /^QUENBY_TEST_BUS=(.+)$/m;

// Runs inside the new session: create and unlock the login keyring, start its Secret Service,
// say where the bus is, then hold the session open.
const sessionScript = [
  'printf %s quenby-fresh-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1',
  'gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1',
  'echo "QUENBY_TEST_BUS=$DBUS_SESSION_BUS_ADDRESS"',
  'exec sleep 3600',
].join('; ');

export interface PrivateKeyring {
  /** What a host needs in its environment to use this keyring. */
  env: NodeJS.ProcessEnv;
  stop(): Promise<void>;
}

export async function startPrivateKeyring(): Promise<PrivateKeyring> {
  const scratch = await mkdtemp(path.join(tmpdir(), 'quenby-fresh-keyring-'));
  const dirs = {
    HOME: path.join(scratch, 'home'),
    XDG_DATA_HOME: path.join(scratch, 'data'),
    XDG_CONFIG_HOME: path.join(scratch, 'config'),
    XDG_RUNTIME_DIR: path.join(scratch, 'runtime'),
  };
  for (const dir of Object.values(dirs)) await mkdir(dir, { recursive: true, mode: 0o700 });

  // A process group of its own, so stopping it ends the session's bus and daemon too.
  const session = spawn('dbus-run-session', ['--', 'sh', '-c', sessionScript], {
    env: { ...process.env, ...dirs },
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  const exited = new Promise<void>((resolve) => session.once('exit', () => resolve()));

  const bus = await new Promise<string>((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('No keyring session within 20 s.')), 20_000);
    session.stdout.setEncoding('utf8').on('data', (chunk: string) => {
      out += chunk;
      const match = busLine.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]!.trim());
      }
    });
    void exited.then(() => {
      clearTimeout(timer);
      reject(new Error('The keyring session ended before it started.'));
    });
  });

  return {
    env: { DBUS_SESSION_BUS_ADDRESS: bus },
    stop: async () => {
      try {
        if (session.pid !== undefined) process.kill(-session.pid, 'SIGTERM');
      } catch {
        // Already gone.
      }
      await exited;
      await rm(scratch, { recursive: true, force: true });
    },
  };
}
