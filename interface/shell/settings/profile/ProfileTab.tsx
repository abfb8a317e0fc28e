import { useRef, useState } from 'react';
import {
  emptyStorageSummary,
  storageSummary,
  type StorageSummary,
  type WorkspaceLists,
} from '../../../ai/data-tools';
import { confirmStored, storageKeys } from '../../../foundation';
import { profileNameLimit, readProfile, saveProfileName, useJournals } from '../../../journal';
import { QuietTextField, useT } from '../../../ui';
import './profile.css';

type NameStatus = 'helper' | 'saved' | 'failed';

const savedText = 'Saved on this device.';
const failedText = 'Quenby could not save that name yet. You can keep writing.';

function readSummary(lists: WorkspaceLists): StorageSummary {
  try {
    return storageSummary(new Date(), lists);
  } catch (error) {
    console.warn('Quenby could not read what is stored on this device.', error);
    return { ...emptyStorageSummary };
  }
}

function initialOf(name: string): string {
  const [first] = Array.from(name);
  return first ? first.toUpperCase() : 'P';
}

/** The "Profile" tab: the workspace name, and what is stored on this device. */
export function ProfileTab() {
  const t = useT();
  const [stored, setStored] = useState(() => readProfile().name);
  const [name, setName] = useState(stored);
  const [status, setStatus] = useState<NameStatus>('helper');
  const { journals, entries } = useJournals();
  // Read once each time the tab is shown.
  const [summary] = useState(() => readSummary({ journals, entries }));
  const numbers = new Intl.NumberFormat();

  // Counts saves and edits: only the newest save's answer may set the status.
  const saves = useRef(0);

  const edit = (value: string) => {
    saves.current += 1;
    setName(value);
    setStatus('helper');
  };

  const save = () => {
    if (name.trim() === '') {
      setName(stored);
      setStatus('helper');
      return;
    }
    try {
      const profile = saveProfileName(name);
      setStored(profile.name);
      setName(profile.name);
      // "Saved" only once the vault has the name; a refusal or no answer says so instead.
      setStatus('helper');
      const save = (saves.current += 1);
      void confirmStored([storageKeys.profile]).then((confirmation) => {
        if (saves.current === save) setStatus(confirmation.ok ? 'saved' : 'failed');
      });
    } catch (error) {
      console.warn('Quenby could not save the workspace name.', error);
      setStatus('failed');
    }
  };

  const savedItems = summary.entryCount + summary.aiChatSessionCount + summary.entryDraftCount;
  const providers = summary.localProviderCount + summary.cloudProviderCount;

  return (
    <div className="q-profile">
      <section className="q-profile__card" aria-labelledby="q-profile-title">
        <div className="q-profile__head">
          <span className="q-profile__avatar" aria-hidden="true">
            {initialOf(stored)}
          </span>
          <div>
            <h2 id="q-profile-title" className="q-display q-profile__title">
              {t('settings.profile.title')}
            </h2>
            <p className="q-profile__text">{t('settings.profile.description')}</p>
          </div>
        </div>
        <div className="q-profile__name">
          <span className="q-profile__label" aria-hidden="true">
            {t('settings.profile.nameLabel')}
          </span>
          <div className="q-profile__row">
            <QuietTextField
              value={name}
              onChange={edit}
              label={t('settings.profile.nameLabel')}
              placeholder="Personal"
              maxLength={profileNameLimit}
              commitOnEnter
              onCommit={save}
              className="q-profile__field"
            />
            <button type="button" className="q-button q-button--primary" onClick={save}>
              {t('settings.profile.save')}
            </button>
          </div>
          <p className="q-profile__status" role="status">
            {status === 'saved'
              ? savedText
              : status === 'failed'
                ? failedText
                : t('settings.profile.nameHelper')}
          </p>
        </div>
      </section>

      <section className="q-profile__card" aria-labelledby="q-profile-stored">
        <h3 id="q-profile-stored" className="q-profile__card-title">
          {t('settings.profile.storedLocally')}
        </h3>
        <dl className="q-profile__tiles">
          <div className="q-profile__tile">
            <dt>{t('settings.profile.entries')}</dt>
            <dd>{numbers.format(summary.entryCount)}</dd>
          </div>
          <div className="q-profile__tile">
            <dt>{t('settings.profile.chats')}</dt>
            <dd>{numbers.format(summary.aiChatSessionCount)}</dd>
          </div>
          <div className="q-profile__tile">
            <dt>{t('settings.profile.drafts')}</dt>
            <dd>{numbers.format(summary.entryDraftCount)}</dd>
          </div>
        </dl>
        <p className="q-profile__text">
          {savedItems > 0
            ? t('settings.profile.savedItems', {
                count: numbers.format(savedItems),
                plural: savedItems === 1 ? '' : 's',
              })
            : t('settings.profile.empty')}
        </p>
      </section>

      <section className="q-profile__card" aria-labelledby="q-profile-ai">
        <h3 id="q-profile-ai" className="q-profile__card-title">
          {t('settings.profile.aiAccess')}
        </h3>
        <p className="q-profile__text">
          {providers > 0
            ? t('settings.profile.providerCount', {
                count: providers,
                providerPlural: providers === 1 ? '' : 's',
              })
            : t('settings.profile.noProviders')}
        </p>
        <p className="q-profile__text">{t('settings.profile.aiApproval')}</p>
      </section>
    </div>
  );
}
