import { ArchiveRestore, TriangleAlert } from 'lucide-react';
import { useState, useSyncExternalStore } from 'react';
import {
  addKeptRun,
  discardKeptRun,
  onStorageStateChange,
  retryVault,
  storageState,
  type KeptChange,
} from '../../foundation';
import { AlertDialog, Sentence, formatNumber, useLanguage, useT } from '../../ui';
import './storage-notice.css';

/** Where this run keeps its values; screens draw again when that changes. */
export function useStorageState() {
  return useSyncExternalStore(onStorageStateChange, storageState, storageState);
}

/**
 * Shown above every screen while the run is on fallback storage, and afterwards while what that
 * run kept waits to be added to the vault.
 */
export function StorageNotice() {
  const { status, kept, unkeptChange } = useStorageState();
  if (status?.mode === 'browser-fallback') {
    return <FallbackNotice reason={status.error} unkeptChange={unkeptChange} />;
  }
  if (status?.mode === 'native' && kept) return <KeptRunOffer changes={kept} />;
  return null;
}

function FallbackNotice({ reason, unkeptChange }: { reason: string; unkeptChange: boolean }) {
  const t = useT();
  const [trying, setTrying] = useState(false);
  const [failedAgain, setFailedAgain] = useState(false);

  const tryAgain = async () => {
    setTrying(true);
    const status = await retryVault();
    // On success this notice is gone with the fallback run.
    setFailedAgain(status?.mode === 'browser-fallback');
    setTrying(false);
  };

  return (
    <section className="q-storage-notice q-storage-notice--alert" role="alert">
      <TriangleAlert className="q-storage-notice__icon" size={18} aria-hidden="true" />
      <div className="q-storage-notice__text">
        <p className="q-storage-notice__title">{t('storage.fallback.title')}</p>
        <p>{t('storage.fallback.body')}</p>
        <p className="q-storage-notice__reason">
          {t('storage.fallback.reason')}{' '}
          <span data-host-sentence>
            <Sentence text={reason} />
          </span>
        </p>
        {unkeptChange && (
          <p className="q-storage-notice__warning">{t('storage.fallback.unkept')}</p>
        )}
        {failedAgain && !trying && <p>{t('storage.fallback.stillClosed')}</p>}
      </div>
      <div className="q-storage-notice__actions">
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={trying}
          onClick={() => void tryAgain()}
        >
          {trying ? t('storage.fallback.retrying') : t('storage.fallback.retry')}
        </button>
      </div>
    </section>
  );
}

function KeptRunOffer({ changes }: { changes: readonly KeptChange[] }) {
  const { t, language } = useLanguage();
  const [adding, setAdding] = useState(false);
  const [notAdded, setNotAdded] = useState(false);
  const count = changes.reduce((sum, change) => sum + change.items, 0);

  const add = async () => {
    setAdding(true);
    setNotAdded(!(await addKeptRun()));
    setAdding(false);
  };

  return (
    <section className="q-storage-notice" role="region" aria-label={t('storage.kept.title')}>
      <ArchiveRestore className="q-storage-notice__icon" size={18} aria-hidden="true" />
      <div className="q-storage-notice__text">
        <p className="q-storage-notice__title">{t('storage.kept.title')}</p>
        <p>
          {count === 1
            ? t('storage.kept.bodyOne')
            : t('storage.kept.bodyMany', { count: formatNumber(language, count) })}
        </p>
        {notAdded && <p className="q-storage-notice__warning">{t('storage.kept.notAdded')}</p>}
      </div>
      <div className="q-storage-notice__actions">
        <AlertDialog
          trigger={
            <button type="button" className="q-button q-button--quiet" disabled={adding}>
              {t('storage.kept.discard')}
            </button>
          }
          title={t('storage.kept.discardTitle')}
          description={t('storage.kept.discardBody')}
          cancelLabel={t('storage.kept.keep')}
          actionLabel={t('storage.kept.discardConfirm')}
          destructive
          onAction={discardKeptRun}
        />
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={adding}
          onClick={() => void add()}
        >
          {adding ? t('storage.kept.adding') : t('storage.kept.add')}
        </button>
      </div>
    </section>
  );
}
