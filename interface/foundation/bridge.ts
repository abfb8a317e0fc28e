import { sendBackupFile, type BackupFileRequest, type BackupFileWritten } from './backup-file';
import { createFallbackBackend } from './fallback-backend';
import { clearKeptRun, hasKeptRun, keptWrites, planKeptMerge } from './kept-run';
import { createNativeBackend } from './native-backend';
import { errorText, hasShell, invokeCommand } from './shell-channel';
import type { StorageBackend, StorageStatus } from './storage-backend';
import { startupReadKeys, storageKeys } from './storage-keys';
import { keepStartupParse } from './storage';
import { updateStorageState } from './storage-state';
import { sendVaultWrite } from './vault-write';
import { finishWorkspaceWrites, workspaceWritesKey } from './workspace-write';

/** The answer of `quenby_run_approved_ai_request`. */
export interface DesktopAiResponse {
  text: string;
}

/** The answer of `quenby_check_ollama`. */
export interface OllamaStatus {
  reachable: boolean;
  models: string[];
  message: string;
}

/** The answer of `quenby_pull_ollama_model`. */
export interface OllamaPullResult {
  model: string;
  message: string;
}

/**
 * What the rest of the interface uses to reach the host. Each member wraps one host command; a
 * failed command rejects with the host's sentence, unchanged.
 */
export interface QuenbyDesktop {
  [member: string]: unknown;
  version: 1;
  system: {
    [member: string]: unknown;
    openExternalUrl(url: string): Promise<void>;
    /** Writes one automatic backup file into the chosen folder and trims it to the kept count. */
    writeBackupFile(request: BackupFileRequest): Promise<BackupFileWritten>;
    /**
     * The desktop's folder chooser: "check" only says whether there is one, "choose" shows it.
     * `folder` is the chosen path, or null (cancelled, or only checked).
     */
    chooseBackupFolder(
      action: 'check' | 'choose',
      current?: string,
    ): Promise<{ available: boolean; folder: string | null }>;
  };
  ai: {
    [member: string]: unknown;
    createApprovalToken(requestId: string): Promise<string>;
    runApprovedRequest(request: object): Promise<DesktopAiResponse>;
    checkOllama(): Promise<OllamaStatus>;
    pullOllamaModel(model: string): Promise<OllamaPullResult>;
  };
  secrets: {
    [member: string]: unknown;
    saveCloudProviderSecret(providerId: string, apiKey: string): Promise<void>;
    getCloudProviderSecret(providerId: string): Promise<string | null>;
    hasCloudProviderSecret(providerId: string): Promise<boolean>;
    removeCloudProviderSecret(providerId: string): Promise<void>;
  };
  storage: StorageBackend;
  storageStatus: StorageStatus;
}

declare global {
  interface Window {
    quenbyDesktop?: QuenbyDesktop;
    norvDesktop?: QuenbyDesktop;
  }
}

type Loose = Record<string, unknown>;

function asObject(value: unknown): Loose {
  return value !== null && typeof value === 'object' ? (value as Loose) : {};
}

/**
 * Assembles the bridge around a storage back end. An object published earlier (under either name)
 * is kept: its members, including those inside the three command groups, survive unless this
 * bridge defines a member of the same name.
 */
export function assembleBridge(
  storage: StorageBackend,
  storageStatus: StorageStatus,
  earlier: unknown,
): QuenbyDesktop {
  const base = asObject(earlier);
  return {
    ...base,
    version: 1,
    system: {
      ...asObject(base.system),
      openExternalUrl: async (url: string) => {
        await invokeCommand('quenby_open_external_url', { url });
      },
      writeBackupFile: (request: BackupFileRequest) => sendBackupFile(invokeCommand, request),
      chooseBackupFolder: (action: 'check' | 'choose', current = '') =>
        invokeCommand<{ available: boolean; folder: string | null }>(
          'quenby_choose_backup_folder',
          { action, current },
        ),
    },
    ai: {
      ...asObject(base.ai),
      createApprovalToken: (requestId: string) =>
        invokeCommand<string>('quenby_create_ai_approval_token', { requestId }),
      runApprovedRequest: (request: object) =>
        invokeCommand<DesktopAiResponse>('quenby_run_approved_ai_request', { request }),
      checkOllama: () => invokeCommand<OllamaStatus>('quenby_check_ollama', {}),
      pullOllamaModel: (model: string) =>
        invokeCommand<OllamaPullResult>('quenby_pull_ollama_model', { model }),
    },
    secrets: {
      ...asObject(base.secrets),
      saveCloudProviderSecret: async (providerId: string, apiKey: string) => {
        await invokeCommand('quenby_save_cloud_provider_secret', { providerId, apiKey });
      },
      getCloudProviderSecret: (providerId: string) =>
        invokeCommand<string | null>('quenby_get_cloud_provider_secret', { providerId }),
      hasCloudProviderSecret: (providerId: string) =>
        invokeCommand<boolean>('quenby_has_cloud_provider_secret', { providerId }),
      removeCloudProviderSecret: async (providerId: string) => {
        await invokeCommand('quenby_remove_cloud_provider_secret', { providerId });
      },
    },
    storage,
    storageStatus,
  };
}

// The lists that hold what the user wrote, read by the journal store before the first screen.
// One that does not parse is not "nothing stored": read as absent, the first start's samples or
// an empty list would later be written over it. The run stays off the vault instead, and the
// parse made here is handed to the journal store, so a long journal is not parsed twice.
const journalValueKeys = [storageKeys.journals, storageKeys.entries];

export const unreadableJournalSentence =
  'Quenby could not read part of your journal in the local vault.';

/** Fails, so this run stays off the vault, when a journal list does not parse. */
function checkJournalValues(values: ReadonlyMap<string, string>): void {
  for (const key of journalValueKeys) {
    const text = values.get(key);
    if (text === undefined || text === '') continue;
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      throw new Error(unreadableJournalSentence);
    }
    keepStartupParse(key, text, value);
  }
}

/** Reads every start-up key in one command, fills the value map and starts the migration. */
export async function openNativeStorage(): Promise<StorageBackend> {
  // The record of an unfinished workspace change comes in the same read: it must be put back
  // before anything is drawn.
  const stored = await invokeCommand('quenby_read_storage_values', {
    keys: [...startupReadKeys, workspaceWritesKey],
  });
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) {
    throw new Error('Quenby could not read the local vault.');
  }
  // A key is absent (null) or holds text. Any other answer is not read as "absent": the first
  // start's samples would then be written over the value the vault really holds.
  const pairs = Object.entries(stored as Loose);
  if (
    pairs.some(([, value]) => value !== null && value !== undefined && typeof value !== 'string')
  ) {
    throw new Error('Quenby could not read the local vault.');
  }
  const values = new Map(
    pairs.filter((pair): pair is [string, string] => typeof pair[1] === 'string'),
  );
  const writesRecord = values.get(workspaceWritesKey);
  values.delete(workspaceWritesKey);
  await finishWorkspaceWrites(writesRecord, values);
  checkJournalValues(values);
  const backend = createNativeBackend(values, {
    write: (key, value) => sendVaultWrite(invokeCommand, key, value),
    remove: (key) => invokeCommand('quenby_remove_storage_value', { key }),
  });
  // The migration's vault writes finish in the background; reads already see the moved values.
  void backend.migrate(startupReadKeys);
  return backend;
}

export const fallbackWarning = 'Quenby desktop vault unavailable; using browser fallback storage.';

/**
 * What a fallback run kept that the vault now open in `storage` does not hold yet. A kept run
 * that would add nothing (the vault holds every record, or only settings the vault also holds
 * were changed) is let go here.
 */
export function keptChangesFor(storage: StorageBackend) {
  const changes = planKeptMerge(keptWrites(), (key) => storage.readValue(key));
  if (changes.length > 0) return changes;
  if (hasKeptRun()) {
    console.info(
      'Quenby let go of what was kept while the vault was closed: the vault holds every record of it, and keeps its own settings.',
    );
    clearKeptRun();
  }
  return null;
}

/**
 * Builds and publishes the bridge when the page runs inside the desktop shell; returns null (and
 * publishes nothing) in a plain browser. A vault that cannot be read leaves this run on local
 * storage; the next start tries the vault again.
 */
export async function buildBridge(): Promise<QuenbyDesktop | null> {
  if (!hasShell()) return null;
  let storage: StorageBackend;
  let status: StorageStatus;
  try {
    storage = await openNativeStorage();
    status = { mode: 'native' };
  } catch (reason) {
    const error = errorText(reason);
    console.warn(fallbackWarning, error);
    storage = createFallbackBackend();
    status = { mode: 'browser-fallback', error };
  }
  const bridge = assembleBridge(storage, status, window.quenbyDesktop ?? window.norvDesktop);
  window.quenbyDesktop = bridge;
  window.norvDesktop = bridge;
  updateStorageState({
    status,
    kept: status.mode === 'native' ? keptChangesFor(storage) : null,
    unkeptChange: false,
  });
  return bridge;
}

/** The published bridge, if this page has one. */
export function currentBridge(): QuenbyDesktop | null {
  if (typeof window === 'undefined') return null;
  return window.quenbyDesktop ?? null;
}
