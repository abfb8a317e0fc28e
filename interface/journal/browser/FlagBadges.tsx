import { EyeOff, Lock } from 'lucide-react';
import type { EntryFlags } from '../records';
import { browserStrings } from './strings';

/** "Private", "Locked" and "Excluded from AI", for each flag that is set, in that order. */
export function FlagBadges({ entry }: { entry: EntryFlags }) {
  const { t } = browserStrings.useText();
  if (!entry.private && !entry.locked && !entry.excludedFromAi) return null;
  return (
    <span className="q-flags">
      {entry.private && (
        <span className="q-flag">
          <EyeOff size={12} strokeWidth={2} aria-hidden="true" />
          {t('flags.private')}
        </span>
      )}
      {entry.locked && (
        <span className="q-flag">
          <Lock size={12} strokeWidth={2} aria-hidden="true" />
          {t('flags.locked')}
        </span>
      )}
      {entry.excludedFromAi && <span className="q-flag">{t('flags.excluded')}</span>}
    </span>
  );
}

export function JournalDot({ color, className }: { color: string; className?: string }) {
  return (
    <span
      className={`q-journal-dot${className ? ` ${className}` : ''}`}
      style={{ background: color }}
      aria-hidden="true"
    />
  );
}
