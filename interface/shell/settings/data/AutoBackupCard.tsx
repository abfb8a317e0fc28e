import { useCallback, useEffect, useId, useState, useSyncExternalStore } from 'react';
import {
  backupStatusLine,
  chooseBackupFolder,
  hasFolderChooser,
  hasBackupPassphrase,
  isAutoBackupRunning,
  isUsablePassphrase,
  normaliseKeep,
  onAutoBackupChange,
  readAutoBackupSettings,
  runAutomaticBackup,
  saveBackupPassphrase,
  updateAutoBackupSettings,
  type AutoBackupSettings,
  type BackupSchedule,
  type WorkspaceLists,
} from '../../../ai/data-tools';
import { QuietTextField, sentenceIn, Sentence, useLanguage } from '../../../ui';
import { dataStrings } from './strings';
import './auto-backup.css';

const schedules: readonly BackupSchedule[] = ['off', 'daily', 'weekly'];

interface AutoBackupCardProps {
  /** The journal store's lists, so "Back up now" does not read the journal afresh. */
  lists: WorkspaceLists;
  /** The rest of the Data tab is running an action. */
  busy: boolean;
}

/** The "Automatic backups" card: schedule, folder, kept count, passphrase and status. */
export function AutoBackupCard({ lists, busy }: AutoBackupCardProps) {
  const headingId = useId();
  const { language } = useLanguage();
  const { t } = dataStrings.useText();
  const [settings, setSettings] = useState<AutoBackupSettings>(readAutoBackupSettings);
  const running = useSyncExternalStore(onAutoBackupChange, isAutoBackupRunning);
  const [folderText, setFolderText] = useState(settings.folder);
  const [keepText, setKeepText] = useState(String(settings.keep));
  const [passphrase, setPassphrase] = useState('');
  // null while the keychain has not answered yet.
  const [hasPassphrase, setHasPassphrase] = useState<boolean | null>(null);
  const [passphraseNote, setPassphraseNote] = useState('');
  const [savingPassphrase, setSavingPassphrase] = useState(false);
  const [now, setNow] = useState(() => new Date());
  // The window offers the desktop's folder chooser; elsewhere the folder is typed.
  const [chooser, setChooser] = useState(false);
  const [choosing, setChoosing] = useState(false);
  const [folderNote, setFolderNote] = useState('');

  const reread = useCallback(() => {
    setSettings(readAutoBackupSettings());
    setNow(new Date());
  }, []);

  // A backup the schedule started elsewhere also ends up on this card.
  useEffect(() => onAutoBackupChange(reread), [reread]);

  useEffect(() => {
    let current = true;
    void hasFolderChooser().then((available) => current && setChooser(available));
    hasBackupPassphrase().then(
      (saved) => current && setHasPassphrase(saved),
      (error: unknown) => {
        if (!current) return;
        setHasPassphrase(false);
        setPassphraseNote(error instanceof Error ? error.message : String(error));
      },
    );
    return () => {
      current = false;
    };
  }, []);

  const change = (next: Partial<AutoBackupSettings>) => setSettings(updateAutoBackupSettings(next));

  const saveFolder = (text: string) => {
    const folder = text.trim();
    setFolderText(folder);
    if (folder === settings.folder) return;
    // A new folder holds none of the earlier backups: the next look makes one there.
    change({ folder, lastBackupAt: null, keptCount: null, lastFailure: null });
  };

  const pickFolder = async () => {
    setChoosing(true);
    try {
      const folder = await chooseBackupFolder(settings.folder);
      if (folder !== null) saveFolder(folder);
    } catch (error) {
      setFolderNote(error instanceof Error ? error.message : String(error));
    } finally {
      setChoosing(false);
    }
  };

  const changeKeep = (text: string) => {
    setKeepText(text);
    const count = Number.parseInt(text, 10);
    if (Number.isInteger(count) && count >= 1) change({ keep: normaliseKeep(count) });
  };

  const savePassphrase = async () => {
    if (!isUsablePassphrase(passphrase) || savingPassphrase) return;
    setSavingPassphrase(true);
    try {
      await saveBackupPassphrase(passphrase);
      setPassphrase('');
      setHasPassphrase(true);
      setPassphraseNote(dataStrings.en.auto.passphraseSaved);
    } catch (error) {
      setPassphraseNote(error instanceof Error ? error.message : String(error));
    } finally {
      setSavingPassphrase(false);
    }
  };

  const backUpNow = async () => {
    await runAutomaticBackup(new Date(), lists);
    reread();
  };

  const ready = settings.folder !== '' && hasPassphrase === true;
  // A failure is the sentence the backup stopped with, in English until the tables say otherwise.
  const statusLine = running
    ? { text: t('auto.backingUp'), lang: language }
    : settings.lastFailure
      ? sentenceIn(language, settings.lastFailure)
      : {
          text: backupStatusLine(settings, hasPassphrase !== false, now, language),
          lang: language,
        };

  return (
    <article className="q-data__card q-auto-backup" aria-labelledby={headingId}>
      <div className="q-data__card-head">
        <h4 id={headingId} className="q-data__card-title">
          {t('auto.title')}
        </h4>
      </div>
      <p className="q-data__card-text">{t('auto.text')}</p>

      <div className="q-auto-backup__fields">
        <fieldset className="q-auto-backup__schedule">
          <legend className="q-auto-backup__label">{t('auto.howOften')}</legend>
          <div className="q-auto-backup__choices">
            {schedules.map((value) => (
              <label key={value} className="q-auto-backup__choice">
                <input
                  type="radio"
                  name={`${headingId}-schedule`}
                  value={value}
                  checked={settings.schedule === value}
                  onChange={() => change({ schedule: value })}
                />
                <span>{t(`auto.schedules.${value}`)}</span>
              </label>
            ))}
          </div>
        </fieldset>

        <div className="q-auto-backup__field">
          {/* The text box names itself; the chooser's path is read with this label. */}
          <span className="q-auto-backup__label" aria-hidden={!chooser}>
            {t('auto.folder')}
          </span>
          {chooser ? (
            <div className="q-auto-backup__row">
              <p className="q-auto-backup__folder">{settings.folder || t('auto.noFolder')}</p>
              <button
                type="button"
                className="q-button q-data__card-button"
                disabled={choosing}
                onClick={() => void pickFolder()}
              >
                {t('auto.chooseFolder')}
              </button>
            </div>
          ) : (
            <div className="q-auto-backup__row">
              <QuietTextField
                value={folderText}
                onChange={setFolderText}
                label={t('auto.folder')}
                placeholder={t('auto.folderPlaceholder')}
                maxLength={4096}
                commitOnEnter
                onCommit={() => saveFolder(folderText)}
                className="q-auto-backup__text"
              />
              <button
                type="button"
                className="q-button q-data__card-button"
                disabled={folderText.trim() === settings.folder}
                onClick={() => saveFolder(folderText)}
              >
                {t('auto.useFolder')}
              </button>
            </div>
          )}
          {folderNote && (
            <p className="q-auto-backup__hint">
              <Sentence text={folderNote} />
            </p>
          )}
        </div>

        <div className="q-auto-backup__field">
          <span className="q-auto-backup__label" aria-hidden="true">
            {t('auto.keepLast')}
          </span>
          <div className="q-auto-backup__row">
            <QuietTextField
              value={keepText}
              onChange={changeKeep}
              label={t('auto.keepLast')}
              numeric
              maxLength={3}
              className="q-auto-backup__count"
            />
            <span className="q-auto-backup__unit">{t('auto.backups')}</span>
          </div>
        </div>

        <div className="q-auto-backup__field">
          <span className="q-auto-backup__label" aria-hidden="true">
            {t('auto.passphrase')}
          </span>
          <div className="q-auto-backup__row">
            <QuietTextField
              value={passphrase}
              onChange={setPassphrase}
              label={t('auto.passphraseLabel')}
              secret
              maxLength={256}
              commitOnEnter
              onCommit={() => void savePassphrase()}
              className="q-auto-backup__text"
            />
            <button
              type="button"
              className="q-button q-data__card-button"
              disabled={!isUsablePassphrase(passphrase) || savingPassphrase}
              onClick={() => void savePassphrase()}
            >
              {hasPassphrase ? t('auto.changePassphrase') : t('auto.savePassphrase')}
            </button>
          </div>
          <p className="q-auto-backup__hint">
            {passphraseNote ? (
              <Sentence text={passphraseNote} />
            ) : hasPassphrase ? (
              t('auto.passphraseKept')
            ) : (
              t('auto.passphraseHint')
            )}
          </p>
        </div>
      </div>

      {settings.lastFailure && !running && (
        <p className="q-auto-backup__notice" role="alert">
          {t('auto.failure')}
        </p>
      )}
      <div className="q-auto-backup__footer">
        <p
          className="q-auto-backup__status"
          lang={statusLine.lang === language ? undefined : statusLine.lang}
        >
          {statusLine.text}
        </p>
        <button
          type="button"
          className="q-button q-data__card-button"
          disabled={busy || running || !ready}
          onClick={() => void backUpNow()}
        >
          {t('auto.backUpNow')}
        </button>
      </div>
    </article>
  );
}
