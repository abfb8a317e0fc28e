// The automatic backup settings and the record of how the last backup went, kept in the vault
// under one key. The passphrase is not here: it lives in the system keychain (passphrase.ts).

import { currentBridge, readStoredJson, storageKeys, writeStoredJson } from '../../../foundation';

export type BackupSchedule = 'off' | 'daily' | 'weekly';

export const backupSchedules: readonly BackupSchedule[] = ['off', 'daily', 'weekly'];

export const defaultKeptBackups = 10;
export const minKeptBackups = 1;
export const maxKeptBackups = 100;

export interface AutoBackupSettings {
  schedule: BackupSchedule;
  /** The folder's absolute path, or empty before one is chosen. */
  folder: string;
  /** How many automatic backups the folder keeps. */
  keep: number;
  /** When the host last confirmed a backup file (ISO), and how many it then kept. */
  lastBackupAt: string | null;
  keptCount: number | null;
  /** The last attempt's failure sentence; cleared by the next backup that is written. */
  lastFailure: string | null;
  lastAttemptAt: string | null;
}

export const defaultAutoBackupSettings: AutoBackupSettings = {
  schedule: 'off',
  folder: '',
  keep: defaultKeptBackups,
  lastBackupAt: null,
  keptCount: null,
  lastFailure: null,
  lastAttemptAt: null,
};

/** A kept count the host accepts: a whole number from 1 to 100; anything else is the default. */
export function normaliseKeep(value: unknown): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return defaultKeptBackups;
  return Math.min(maxKeptBackups, Math.max(minKeptBackups, Math.round(value)));
}

function isoOrNull(value: unknown): string | null {
  return typeof value === 'string' && !Number.isNaN(Date.parse(value)) ? value : null;
}

export function normaliseAutoBackupSettings(value: unknown): AutoBackupSettings {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    return { ...defaultAutoBackupSettings };
  }
  const record = value as Record<string, unknown>;
  const kept = record.keptCount;
  return {
    schedule: backupSchedules.includes(record.schedule as BackupSchedule)
      ? (record.schedule as BackupSchedule)
      : 'off',
    folder: typeof record.folder === 'string' ? record.folder.trim() : '',
    keep: normaliseKeep(record.keep),
    lastBackupAt: isoOrNull(record.lastBackupAt),
    keptCount: typeof kept === 'number' && Number.isInteger(kept) && kept >= 0 ? kept : null,
    lastFailure:
      typeof record.lastFailure === 'string' && record.lastFailure !== ''
        ? record.lastFailure
        : null,
    lastAttemptAt: isoOrNull(record.lastAttemptAt),
  };
}

export function readAutoBackupSettings(): AutoBackupSettings {
  return normaliseAutoBackupSettings(readStoredJson(storageKeys.autoBackup, null));
}

/** Stores `change` over what storage holds now, and returns the whole new record. */
export function updateAutoBackupSettings(change: Partial<AutoBackupSettings>): AutoBackupSettings {
  const next = normaliseAutoBackupSettings({ ...readAutoBackupSettings(), ...change });
  writeStoredJson(storageKeys.autoBackup, next);
  return next;
}

function folderBridge() {
  const system = currentBridge()?.system;
  return system && typeof system.chooseBackupFolder === 'function' ? system : null;
}

/** Whether the desktop's folder chooser is there (the window has one; serve mode has none). */
export async function hasFolderChooser(): Promise<boolean> {
  try {
    return (await folderBridge()?.chooseBackupFolder('check'))?.available === true;
  } catch {
    return false;
  }
}

/** Shows the desktop's folder chooser; the chosen folder, or null when the user cancelled. */
export async function chooseBackupFolder(current: string): Promise<string | null> {
  const bridge = folderBridge();
  if (!bridge) return null;
  return (await bridge.chooseBackupFolder('choose', current)).folder;
}
