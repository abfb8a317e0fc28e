// When an automatic backup is due, what its file is called and how the card words its state.
// Days are the user's local calendar days: "daily" means one backup on each day Quenby is open.

import { formatDate, formatNumber, formatRelative } from '../../../ui/language/format';
import type { Language } from '../../../ui/language/translate';
import { localDateStamp } from '../export-file';
import { dataToolStrings } from '../strings';
import type { AutoBackupSettings } from './settings';

const dayMs = 24 * 60 * 60 * 1000;
const text = dataToolStrings.textIn;

/** Local calendar days from `from` to `to` (both taken at local midnight). */
function calendarDaysBetween(from: Date, to: Date): number {
  const start = new Date(from.getFullYear(), from.getMonth(), from.getDate());
  const end = new Date(to.getFullYear(), to.getMonth(), to.getDate());
  return Math.round((end.getTime() - start.getTime()) / dayMs);
}

/**
 * Whether the schedule asks for a backup at `now`: never while off or without a folder; at once
 * when none was ever made; otherwise once the last one is from an earlier day (daily) or at least
 * seven days back (weekly). A failed attempt changes nothing here: the next check tries again.
 */
export function isBackupDue(settings: AutoBackupSettings, now: Date): boolean {
  if (settings.schedule === 'off' || settings.folder === '') return false;
  if (settings.lastBackupAt === null) return true;
  const last = new Date(settings.lastBackupAt);
  // A last backup "in the future" (the clock was set back) does not stop backups for good.
  if (last.getTime() > now.getTime()) return true;
  const days = calendarDaysBetween(last, now);
  return settings.schedule === 'daily' ? days >= 1 : days >= 7;
}

/** quenby-auto-backup-YYYY-MM-DD-HHMMSS.json in local time: the only name the host writes. */
export function autoBackupFileName(date: Date): string {
  const time = [date.getHours(), date.getMinutes(), date.getSeconds()]
    .map((part) => String(part).padStart(2, '0'))
    .join('');
  return `quenby-auto-backup-${localDateStamp(date)}-${time}.json`;
}

function dayWord(date: Date, now: Date, language: Language): string {
  const days = calendarDaysBetween(date, now);
  if (days === 0 || days === 1) return formatRelative(language, -days, 'day');
  return formatDate(language, date, { month: 'short', day: 'numeric', year: 'numeric' });
}

/** "today at 09:12 AM", "yesterday at 06:40 PM", "Mar 2, 2026 at 07:05 AM". */
export function backupMoment(date: Date, now: Date, language: Language = 'en'): string {
  const time = formatDate(language, date, { hour: '2-digit', minute: '2-digit' });
  return text(language).t('autoBackup.moment', { day: dayWord(date, now, language), time });
}

/**
 * The card's status line: the last attempt's failure sentence when it failed (in English, as the
 * backup stopped with it), else the last backup with how many the folder keeps, else what is
 * still missing.
 */
export function backupStatusLine(
  settings: AutoBackupSettings,
  hasPassphrase: boolean,
  now: Date,
  language: Language = 'en',
): string {
  if (settings.lastFailure) return settings.lastFailure;
  const { t } = text(language);
  if (settings.lastBackupAt) {
    const moment = backupMoment(new Date(settings.lastBackupAt), now, language);
    const kept = formatNumber(language, settings.keptCount ?? 1);
    return t('autoBackup.lastBackup', { moment, kept, folder: settings.folder });
  }
  if (settings.folder === '') return t('autoBackup.chooseFolder');
  if (!hasPassphrase) return t('autoBackup.choosePassphrase');
  if (settings.schedule === 'off') return t('autoBackup.off');
  return t('autoBackup.none');
}
