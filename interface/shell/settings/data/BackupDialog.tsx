import { Info } from 'lucide-react';
import { useState } from 'react';
import { Dialog, DialogClose, Popover, Switch } from '../../../ui';
import type { RestoreKind } from './data-texts';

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
  return (
    <Dialog
      lang="en"
      open={open}
      onOpenChange={onOpenChange}
      title="Backup and restore"
      description="Save a copy of this workspace, or restore one you already made. Quenby asks again before replacing local data."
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
  return (
    <div className="q-backup">
      <section className="q-backup__section" aria-labelledby="q-backup-make">
        <h3 id="q-backup-make" className="q-backup__title">
          Make a backup
        </h3>
        <p className="q-backup__text">
          Download one local copy of this workspace. Cloud API keys are never included.
        </p>
        <div className="q-backup__protect">
          <div className="q-backup__protect-text">
            <div className="q-backup__protect-head">
              <span className="q-backup__protect-label">Protect with a passphrase</span>
              <Popover
                label="Remember this passphrase"
                side="top"
                trigger={
                  <button
                    type="button"
                    className="q-backup__info-button"
                    aria-label="About backup passphrases"
                  >
                    <Info size={15} strokeWidth={1.75} aria-hidden="true" />
                  </button>
                }
              >
                <div className="q-backup__info">
                  <p className="q-backup__info-title">Remember this passphrase</p>
                  <p>
                    If you protect a backup and forget the passphrase, Quenby cannot recover or open
                    that backup for you.
                  </p>
                </div>
              </Popover>
            </div>
            <p className="q-backup__text">
              Useful if the backup will live in iCloud Drive, Dropbox, email, or an external drive.
            </p>
          </div>
          <Switch
            checked={protect}
            onCheckedChange={setProtect}
            label="Protect this backup with a passphrase"
          />
        </div>
        {protect && (
          <p className="q-backup__notice">
            Quenby will ask you to choose a passphrase before downloading. Keep it somewhere safe.
          </p>
        )}
        <div>
          <button
            type="button"
            className="q-button q-button--primary"
            disabled={busy}
            onClick={() => onCreateBackup(protect)}
          >
            Create backup
          </button>
        </div>
      </section>

      <section className="q-backup__section" aria-labelledby="q-backup-restore">
        <h3 id="q-backup-restore" className="q-backup__title">
          Restore a backup
        </h3>
        <p className="q-backup__text">
          Choose a Quenby backup file. Your current workspace is not replaced until you confirm.
        </p>
        <div className="q-backup__tiles">
          <RestoreTile
            title="Restore standard"
            text="Use a Quenby export .json file."
            disabled={busy}
            onChoose={() => onRestore('standard')}
          />
          <RestoreTile
            title="Restore encrypted"
            text="Use a passphrase-protected backup."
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
          Coming next
        </h3>
        <p className="q-backup__text">
          Optional cloud sync is planned, but this beta keeps it off until the privacy model is
          ready. Automatic backups to a folder you choose are set up under "Automatic backups" on
          this tab.
        </p>
      </section>

      <footer className="q-dialog__actions">
        <DialogClose>
          <button type="button" className="q-button q-button--quiet">
            Done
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
  return (
    <button type="button" className="q-backup__tile" disabled={disabled} onClick={onChoose}>
      <span className="q-backup__tile-title">{title}</span>
      <span className="q-backup__tile-text">{text}</span>
      <span className="q-backup__tile-action" aria-hidden="true">
        Choose
      </span>
    </button>
  );
}
