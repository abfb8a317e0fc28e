// The encrypted backup's envelope: the export text sealed with AES-256-GCM under a key derived
// from the passphrase with PBKDF2-HMAC-SHA-256. Web Crypto does the work; nothing here keeps the
// passphrase or the key beyond one call.

import { asciiText, base64ToBytes, bytesToBase64, bytesToBase64Bytes } from './base64';
import { dataToolMessages, fail } from './messages';
import { sliceClock } from './yield';

export const backupSchema = 'quenby.encrypted-data-export';
export const legacyBackupSchema = 'norv.encrypted-data-export';
export const backupIterations = 210000;
/**
 * The highest iteration count a backup file may ask for. Derivation time grows with the count,
 * so a crafted file with an enormous one would hold the restore for hours.
 */
export const maxBackupIterations = 10_000_000;
const saltBytes = 16;
const nonceBytes = 12;
const minimumPassphrase = 8;

export interface BackupEnvelope {
  schema: typeof backupSchema;
  version: 1;
  encryptedAt: string;
  source: 'quenby-local';
  kdf: { name: 'PBKDF2'; hash: 'SHA-256'; iterations: number; salt: string };
  cipher: { name: 'AES-GCM'; iv: string };
  /** The ciphertext followed by the 16-byte authentication tag. */
  payload: string;
}

/** Passphrases are counted after trimming but used exactly as typed. */
export function isUsablePassphrase(passphrase: string): boolean {
  return passphrase.trim().length >= minimumPassphrase;
}

export function checkPassphrase(passphrase: string): void {
  if (!isUsablePassphrase(passphrase)) fail(dataToolMessages.shortPassphrase);
}

/** Web Crypto, or the sentence that says this page has none. */
export function subtleCrypto(): SubtleCrypto {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle || typeof globalThis.crypto.getRandomValues !== 'function') {
    fail(dataToolMessages.noWebCrypto);
  }
  return subtle;
}

/** The byte arrays here are never over shared memory, which is all Web Crypto asks. */
function buffer(bytes: Uint8Array): Uint8Array<ArrayBuffer> {
  return bytes as Uint8Array<ArrayBuffer>;
}

async function deriveKey(
  subtle: SubtleCrypto,
  passphrase: string,
  salt: Uint8Array,
  iterations: number,
  usage: KeyUsage,
): Promise<CryptoKey> {
  const material = await subtle.importKey(
    'raw',
    new TextEncoder().encode(passphrase),
    'PBKDF2',
    false,
    ['deriveKey'],
  );
  return subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: buffer(salt), iterations },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    [usage],
  );
}

/** A sealed backup: the envelope, and its payload's base64 as the bytes that go into the file. */
export interface SealedBackup {
  envelope: BackupEnvelope;
  payloadBytes: Uint8Array;
}

/**
 * Seals the export text under the passphrase: a fresh salt and nonce every time. The envelope's
 * `payload` is made from `payloadBytes` only when something reads it.
 * Fails with the passphrase sentence before any work when the passphrase is too short.
 */
export async function sealBackup(
  passphrase: string,
  text: string | Uint8Array,
  encryptedAt: Date = new Date(),
): Promise<SealedBackup> {
  checkPassphrase(passphrase);
  const subtle = subtleCrypto();
  const salt = globalThis.crypto.getRandomValues(new Uint8Array(saltBytes));
  const iv = globalThis.crypto.getRandomValues(new Uint8Array(nonceBytes));
  const key = await deriveKey(subtle, passphrase, salt, backupIterations, 'encrypt');
  const plain = typeof text === 'string' ? new TextEncoder().encode(text) : text;
  const sealed = await subtle.encrypt({ name: 'AES-GCM', iv }, key, buffer(plain));
  const payloadBytes = await bytesToBase64Bytes(new Uint8Array(sealed));
  let payload: string | undefined;
  const envelope = {
    schema: backupSchema,
    version: 1,
    encryptedAt: encryptedAt.toISOString(),
    source: 'quenby-local',
    kdf: {
      name: 'PBKDF2',
      hash: 'SHA-256',
      iterations: backupIterations,
      salt: await bytesToBase64(salt),
    },
    cipher: { name: 'AES-GCM', iv: await bytesToBase64(iv) },
  } as Omit<BackupEnvelope, 'payload'> as BackupEnvelope;
  Object.defineProperty(envelope, 'payload', {
    enumerable: true,
    configurable: true,
    get: () => (payload ??= asciiText(payloadBytes)),
    set: (value: string) => (payload = value),
  });
  return { envelope, payloadBytes };
}

/** `sealBackup`'s envelope. */
export async function sealText(
  passphrase: string,
  text: string | Uint8Array,
  encryptedAt: Date = new Date(),
): Promise<BackupEnvelope> {
  return (await sealBackup(passphrase, text, encryptedAt)).envelope;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isFilledText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/** The fields a restore needs, checked; fails with the backup sentences otherwise. */
export function checkEnvelope(value: unknown): BackupEnvelope {
  if (
    !isRecord(value) ||
    (value.schema !== backupSchema && value.schema !== legacyBackupSchema) ||
    value.version !== 1
  ) {
    fail(dataToolMessages.unsupportedBackup);
  }
  const { kdf, cipher, payload } = value;
  const complete =
    isRecord(kdf) &&
    kdf.name === 'PBKDF2' &&
    kdf.hash === 'SHA-256' &&
    Number.isInteger(kdf.iterations) &&
    (kdf.iterations as number) >= 1 &&
    (kdf.iterations as number) <= maxBackupIterations &&
    isFilledText(kdf.salt) &&
    isRecord(cipher) &&
    cipher.name === 'AES-GCM' &&
    isFilledText(cipher.iv) &&
    isFilledText(payload);
  if (!complete) fail(dataToolMessages.missingEncryptionData);
  return value as unknown as BackupEnvelope;
}

/**
 * The export text inside a checked envelope. A wrong passphrase and an altered file fail alike,
 * with the unlock sentence.
 */
export async function openEnvelope(envelope: BackupEnvelope, passphrase: string): Promise<string> {
  checkPassphrase(passphrase);
  const subtle = subtleCrypto();
  const salt = await base64ToBytes(envelope.kdf.salt);
  const iv = await base64ToBytes(envelope.cipher.iv);
  const payload = await base64ToBytes(envelope.payload);
  if (!salt || !iv || !payload || iv.length === 0) fail(dataToolMessages.wrongPassphrase);
  let plain: ArrayBuffer;
  try {
    const key = await deriveKey(subtle, passphrase, salt, envelope.kdf.iterations, 'decrypt');
    plain = await subtle.decrypt({ name: 'AES-GCM', iv: buffer(iv) }, key, buffer(payload));
  } catch {
    fail(dataToolMessages.wrongPassphrase);
  }
  return decodeText(new Uint8Array(plain));
}

// About a megabyte of text per slice.
const decodeChunk = 1 << 20;

/** The UTF-8 text of the bytes, decoded a slice at a time. */
async function decodeText(bytes: Uint8Array, clock = sliceClock()): Promise<string> {
  const decoder = new TextDecoder();
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += decodeChunk) {
    parts.push(decoder.decode(bytes.subarray(at, at + decodeChunk), { stream: true }));
    if (clock.due()) await clock.pause();
  }
  parts.push(decoder.decode());
  return parts.join('');
}
