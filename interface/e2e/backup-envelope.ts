// Opens an encrypted backup file here, with another implementation of the envelope's cipher
// than the page's, so a test sees what any reader of the format would.
import { createDecipheriv, pbkdf2Sync } from 'node:crypto';

export interface BackupEnvelope {
  schema: string;
  kdf: { iterations: number; salt: string };
  cipher: { iv: string };
  payload: string;
}

/** The plain text sealed in `text` under `passphrase`. */
export function openBackup(text: string, passphrase: string): string {
  const envelope = JSON.parse(text) as BackupEnvelope;
  const sealed = Buffer.from(envelope.payload, 'base64');
  const key = pbkdf2Sync(
    Buffer.from(passphrase, 'utf8'),
    Buffer.from(envelope.kdf.salt, 'base64'),
    envelope.kdf.iterations,
    32,
    'sha256',
  );
  const decipher = createDecipheriv('aes-256-gcm', key, Buffer.from(envelope.cipher.iv, 'base64'));
  decipher.setAuthTag(sealed.subarray(-16));
  return Buffer.concat([decipher.update(sealed.subarray(0, -16)), decipher.final()]).toString(
    'utf8',
  );
}
