// A restore reports success only once every value it replaced is kept for good.

import { whenStored } from '../../foundation';
import { dataToolMessages, fail } from './messages';

/** Waits until each key's newest write or removal has been kept; fails if any was not. */
export async function whenKept(keys: readonly string[]): Promise<void> {
  const kept = await Promise.all([...new Set(keys)].map((key) => whenStored(key)));
  if (!kept.every(Boolean)) fail(dataToolMessages.notSavedOnDevice);
}
