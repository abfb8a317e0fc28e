import type { Editor } from '@tiptap/core';
import { useNavigate, useParams } from '@tanstack/react-router';
import { ArrowLeft, EyeOff, Lock, LockOpen, Trash2 } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { announce, QuietTextField } from '../../../ui';
import type { Entry } from '../../records';
import { useJournals } from '../../store';
import { customMoodsFor, customTopicsFor } from '../metadata/custom-tags';
import { DatePill } from '../metadata/DatePill';
import { MetadataRow } from '../metadata/MetadataRow';
import { menuControl, type OpenMenu } from '../open-menu';
import { EntryEditor } from '../surface/EntryEditor';
import type { ImagePlatform } from '../surface/image-intake';
import { InsertMenu } from '../surface/InsertMenu';
import { TextMenu } from '../surface/TextMenu';
import { EntryLeaveDialog } from './EntryLeaveDialog';
import { WritingColumn } from './WritingColumn';
import {
  formFromEntry,
  hasUnsavedChanges,
  titleMaxLength,
  type EntryScreenForm,
} from './entry-form';
import './screens.css';
import { entryStrings } from '../strings';

export const savedLabelMs = 1400;

function FlagChip({
  on,
  label,
  icon,
  onToggle,
}: {
  on: boolean;
  label: string;
  icon: ReactNode;
  onToggle(): void;
}) {
  return (
    <button
      type="button"
      className={`quenby-pill quenby-flag${on ? ' is-on' : ''}`}
      aria-pressed={on}
      onClick={onToggle}
    >
      {icon}
      {label}
    </button>
  );
}

interface EntryEditingProps {
  entry: Entry;
  onDeleted(): void;
  imagePlatform?: ImagePlatform;
}

function EntryEditing({ entry, onDeleted, imagePlatform }: EntryEditingProps) {
  const et = entryStrings.useTable();
  const navigate = useNavigate();
  const { updateEntry, deleteEntry, resolveAuto } = useJournals();
  const [source, setSource] = useState(entry);
  const [form, setForm] = useState<EntryScreenForm>(() => formFromEntry(entry));
  const [customMoods, setCustomMoods] = useState(() => customMoodsFor(entry.moodIds));
  const [customTopics, setCustomTopics] = useState(() => customTopicsFor(entry.topicIds));
  const [openMenu, setOpenMenu] = useState<OpenMenu | null>(null);
  const [editor, setEditor] = useState<Editor | null>(null);
  const [confirmingDelete, setConfirmingDelete] = useState(false);
  const [savedShown, setSavedShown] = useState(false);
  const savedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // Set while the screen leaves on its own (after "Delete forever"), so nothing holds it back.
  const leaving = useRef(false);
  const saveButton = useRef<HTMLButtonElement>(null);
  // Cancelling the delete question hands the focus back to "Delete".
  const refocusDelete = useRef(false);
  const titleId = `entry-title-${entry.id}`;

  // The body's edits live outside the screen's state, so a key press does not redraw the
  // screen; only whether the body differs from the stored one is state.
  const body = useRef(entry.body);
  const storedBody = useRef(entry.body);
  const [bodyEdited, setBodyEdited] = useState(false);

  // Whenever the stored entry changes (opening it, saving it) the editing state starts again
  // from it.
  if (entry !== source) {
    setSource(entry);
    setForm(formFromEntry(entry));
    setCustomMoods(customMoodsFor(entry.moodIds));
    setCustomTopics(customTopicsFor(entry.topicIds));
    setBodyEdited(false);
  }
  useLayoutEffect(() => {
    body.current = entry.body;
    storedBody.current = entry.body;
  }, [entry]);

  useEffect(() => () => clearTimeout(savedTimer.current), []);

  const change = useCallback(
    (patch: Partial<EntryScreenForm>) => setForm((current) => ({ ...current, ...patch })),
    [],
  );
  const onBody = useCallback((html: string) => {
    body.current = html;
    setBodyEdited(html !== storedBody.current);
  }, []);

  const dirty = bodyEdited || hasUnsavedChanges(form, entry);
  const locked = form.locked;

  const toggle = (flag: 'private' | 'excludedFromAi' | 'locked') => {
    setOpenMenu(null);
    change({ [flag]: !form[flag] });
  };

  const save = () => {
    setOpenMenu(null);
    if (!dirty) return;
    updateEntry(entry.id, {
      title: form.title,
      body: body.current,
      date: form.date.toISOString(),
      moodIds: form.moodIds,
      topicIds: form.topicIds,
      private: form.private,
      locked: form.locked,
      excludedFromAi: form.excludedFromAi,
      journalId: form.journalId ?? resolveAuto(form.date, form.topicIds).id,
    });
    setSavedShown(true);
    announce(et.saved);
    clearTimeout(savedTimer.current);
    savedTimer.current = setTimeout(() => setSavedShown(false), savedLabelMs);
  };

  const remove = () => {
    leaving.current = true;
    onDeleted();
    deleteEntry(entry.id);
    void navigate({ to: '/journal' });
  };

  return (
    <div className="quenby-write">
      <h1 className="q-visually-hidden">{entry.title.trim() || et.untitledEntry}</h1>
      <header className="quenby-write__header">
        <div className="quenby-write__side">
          <button
            type="button"
            className="q-button q-button--quiet quenby-write__back"
            onClick={() => void navigate({ to: '/journal' })}
          >
            <ArrowLeft size={16} aria-hidden="true" />
            {et.journal}
          </button>
        </div>
        <div className="quenby-write__side quenby-write__side--end">
          {editor && !locked && (
            <InsertMenu
              {...menuControl(openMenu, setOpenMenu, 'insert')}
              editor={editor}
              imagePlatform={imagePlatform}
            />
          )}
          <TextMenu {...menuControl(openMenu, setOpenMenu, 'text')} />
          <FlagChip
            on={form.private}
            label={et.private}
            icon={<EyeOff size={14} aria-hidden="true" />}
            onToggle={() => toggle('private')}
          />
          <FlagChip
            on={form.excludedFromAi}
            label={et.excluded}
            icon={<EyeOff size={14} aria-hidden="true" />}
            onToggle={() => toggle('excludedFromAi')}
          />
          <FlagChip
            on={locked}
            label={locked ? et.locked : et.unlocked}
            icon={
              locked ? (
                <Lock size={14} aria-hidden="true" />
              ) : (
                <LockOpen size={14} aria-hidden="true" />
              )
            }
            onToggle={() => toggle('locked')}
          />
          {confirmingDelete ? (
            <span className="quenby-write__confirm">
              <button
                type="button"
                className="q-button q-button--quiet"
                // The question appears where "Delete" was: the safe answer takes the focus.
                autoFocus
                onClick={() => {
                  refocusDelete.current = true;
                  setConfirmingDelete(false);
                }}
              >
                {et.cancel}
              </button>
              <button type="button" className="q-button q-button--destructive" onClick={remove}>
                {et.deleteForever}
              </button>
            </span>
          ) : (
            <button
              ref={(button) => {
                if (button && refocusDelete.current) {
                  refocusDelete.current = false;
                  button.focus();
                }
              }}
              type="button"
              className="q-button q-button--quiet quenby-write__delete"
              onClick={() => {
                setOpenMenu(null);
                setConfirmingDelete(true);
              }}
            >
              <Trash2 size={15} aria-hidden="true" />
              {et.delete}
            </button>
          )}
          <button
            ref={saveButton}
            type="button"
            className={`q-button q-button--primary quenby-write__save${savedShown ? ' is-saved' : ''}`}
            disabled={!dirty}
            onClick={save}
          >
            {savedShown ? et.saved : et.save}
          </button>
        </div>
      </header>
      <WritingColumn>
        <MetadataRow
          values={form}
          onChange={change}
          customMoods={customMoods}
          onCustomMoods={setCustomMoods}
          customTopics={customTopics}
          onCustomTopics={setCustomTopics}
          openMenu={openMenu}
          onOpenMenu={setOpenMenu}
          leading={
            <DatePill
              {...menuControl(openMenu, setOpenMenu, 'date')}
              date={form.date}
              onChange={(date) => change({ date })}
            />
          }
        />
        {locked && (
          <p className="quenby-write__locked">
            <Lock size={14} aria-hidden="true" />
            {et.lockedNote}
          </p>
        )}
        <div className="quenby-write__title" onPointerDownCapture={() => editor?.view.dom.blur()}>
          <QuietTextField
            id={titleId}
            value={form.title}
            onChange={(title) => change({ title })}
            label={et.titleLabel}
            placeholder={et.untitled}
            maxLength={titleMaxLength}
            // Delete works as in any text field: it never clears the whole title at once.
            clearOnDelete={false}
            disabled={locked}
            quietFocus
            className="quenby-title-field"
            onCommit={() => editor?.commands.focus('start')}
          />
        </div>
        <EntryEditor
          value={form.body}
          onChange={onBody}
          placeholder={et.nothingWritten}
          readOnly={locked}
          onEditor={setEditor}
          imagePlatform={imagePlatform}
          onEscape={() => {
            const target = saveButton.current?.disabled
              ? document.getElementById(titleId)
              : saveButton.current;
            target?.focus();
          }}
        />
      </WritingColumn>
      <EntryLeaveDialog dirty={dirty} leaving={leaving} entryId={entry.id} onSave={save} />
    </div>
  );
}

/** One stored entry: read, edit, flag, lock, save or delete it. */
export function EntryScreen({
  entryId,
  imagePlatform,
}: {
  entryId: string;
  imagePlatform?: ImagePlatform;
}) {
  const navigate = useNavigate();
  const { getEntry } = useJournals();
  const entry = getEntry(entryId);
  // Once deleted here, the screen stays blank while it leaves instead of saying "not found".
  const [deletedId, setDeletedId] = useState<string | null>(null);
  if (!entry) {
    if (deletedId === entryId) return null;
    return (
      <section className="quenby-missing">
        <p className="quenby-missing__text">This entry could not be found.</p>
        <button
          type="button"
          className="q-button q-button--primary"
          onClick={() => void navigate({ to: '/journal' })}
        >
          Back to Journal
        </button>
      </section>
    );
  }
  return (
    <EntryEditing
      key={entry.id}
      entry={entry}
      onDeleted={() => setDeletedId(entry.id)}
      imagePlatform={imagePlatform}
    />
  );
}

/** The entry screen under its route, with the entry id from the address. */
export function EntryRouteScreen() {
  const { entryId } = useParams({ strict: false });
  return <EntryScreen entryId={entryId ?? ''} />;
}
