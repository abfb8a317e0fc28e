import { Info } from 'lucide-react';
import { useState } from 'react';
import { Dialog, DialogClose, Popover, Switch } from '../../../ui';
import type { RestoreKind } from './data-texts';
import { dataStrings } from './strings';

interface BackupDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  busy: boolean;
  /** "Create backup": encrypted when the passphrase switch is on. */
  onCreateBackup(protect: boolean): void;
  onRestore(kind: RestoreKind): void;
}

/** "Backup and restore": make a plain or protected backup, or start a restore. */
export function BackupDialog({
  open,
  onOpenChange,
  busy,
  onCreateBackup,
  onRestore,
}: BackupDialogProps) {
  const { t } = dataStrings.useText();
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={t('backup.title')}
      description={t('backup.description')}
      className="q-sheet--wide"
    >
      {/* Mounted only while open, so the switch starts off every time. */}
      {open && <BackupChoices busy={busy} onCreateBackup={onCreateBackup} onRestore={onRestore} />}
    </Dialog>
  );
}

function BackupChoices({
  busy,
  onCreateBackup,
  onRestore,
}: Pick<BackupDialogProps, 'busy' | 'onCreateBackup' | 'onRestore'>) {
  const [protect, setProtect] = useState(false);
  const { t } = dataStrings.useText();
  return (
    <div className="q-backup">
      <section className="q-backup__section" aria-labelledby="q-backup-make">
        <h3 id="q-backup-make" className="q-backup__title">
          {t('backup.makeTitle')}
        </h3>
        <p className="q-backup__text">{t('backup.makeText')}</p>
        <div className="q-backup__protect">
          <div className="q-backup__protect-text">
            <div className="q-backup__protect-head">
              <span className="q-backup__protect-label">{t('backup.protectLabel')}</span>
              <Popover
                label={t('backup.remember')}
                side="top"
                trigger={
                  <button
                    type="button"
                    className="q-backup__info-button"
                    aria-label={t('backup.about')}
                  >
                    <Info size={15} strokeWidth={1.75} aria-hidden="true" />
                  </button>
                }
              >
                <div className="q-backup__info">
                  <p className="q-backup__info-title">{t('backup.remember')}</p>
                  <p>{t('backup.rememberText')}</p>
                </div>
              </Popover>
            </div>
            <p className="q-backup__text">{t('backup.protectText')}</p>
          </div>
          <Switch
            checked={protect}
            onCheckedChange={setProtect}
            label={t('backup.protectSwitch')}
          />
        </div>
        {protect && <p className="q-backup__notice">{t('backup.protectNotice')}</p>}
        <div>
          <button
            type="button"
            className="q-button q-button--primary"
            disabled={busy}
            onClick={() => onCreateBackup(protect)}
          >
            {t('backup.create')}
          </button>
        </div>
      </section>

      <section className="q-backup__section" aria-labelledby="q-backup-restore">
        <h3 id="q-backup-restore" className="q-backup__title">
          {t('backup.restoreTitle')}
        </h3>
        <p className="q-backup__text">{t('backup.restoreText')}</p>
        <div className="q-backup__tiles">
          <RestoreTile
            title={t('backup.standardTitle')}
            text={t('backup.standardText')}
            disabled={busy}
            onChoose={() => onRestore('standard')}
          />
          <RestoreTile
            title={t('backup.encryptedTitle')}
            text={t('backup.encryptedText')}
            disabled={busy}
            onChoose={() => onRestore('encrypted')}
          />
        </div>
      </section>

      <section
        className="q-backup__section q-backup__section--quiet"
        aria-labelledby="q-backup-next"
      >
        <h3 id="q-backup-next" className="q-backup__title">
          {t('backup.nextTitle')}
        </h3>
        <p className="q-backup__text">{t('backup.nextText')}</p>
      </section>

      <footer className="q-dialog__actions">
        <DialogClose>
          <button type="button" className="q-button q-button--quiet">
            {t('backup.done')}
          </button>
        </DialogClose>
      </footer>
    </div>
  );
}

function RestoreTile({
  title,
  text,
  disabled,
  onChoose,
}: {
  title: string;
  text: string;
  disabled: boolean;
  onChoose(): void;
}) {
  const { t } = dataStrings.useText();
  return (
    <button type="button" className="q-backup__tile" disabled={disabled} onClick={onChoose}>
      <span className="q-backup__tile-title">{title}</span>
      <span className="q-backup__tile-text">{text}</span>
      <span className="q-backup__tile-action" aria-hidden="true">
        {t('backup.choose')}
      </span>
    </button>
  );
}
