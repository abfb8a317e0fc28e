import type { Editor } from '@tiptap/core';
import { useNavigate } from '@tanstack/react-router';
import { ShieldCheck } from 'lucide-react';
import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { QuietTextField, Tooltip } from '../../../ui';
import { appendParagraph } from '../../body-text';
import { isMeaningfulDraft } from '../../drafts';
import {
  latestDraft,
  removeDraft,
  removeDraftOnceSaved,
  saveDraft,
  useJournals,
} from '../../store';
import { customMoodsFor, customTopicsFor } from '../metadata/custom-tags';
import { DatePill } from '../metadata/DatePill';
import { MetadataRow } from '../metadata/MetadataRow';
import { menuControl, type OpenMenu } from '../open-menu';
import { EntryEditor } from '../surface/EntryEditor';
import type { ImagePlatform } from '../surface/image-intake';
import { InsertMenu } from '../surface/InsertMenu';
import { TextMenu } from '../surface/TextMenu';
import type { WritingCompanion, WritingScreenHandle } from './companion-slot';
import { WritingColumn } from './WritingColumn';
import {
  draftFieldsOf,
  emptyForm,
  formFromDraft,
  titleMaxLength,
  type EntryForm,
} from './entry-form';
import './screens.css';
import { entryStrings } from '../strings';

interface HeaderProps {
  date: Date;
  onDate(date: Date): void;
  openMenu: OpenMenu | null;
  onOpenMenu(menu: OpenMenu | null): void;
  editor: Editor | null;
  imagePlatform: ImagePlatform | undefined;
  onSave(): void;
  /** Receives the companion's place in the header; absent without a companion. */
  companionSlot?: (element: HTMLElement | null) => void;
}

/** The screen's header: it draws again only when the date, the open menu or the editor change. */
const NewEntryHeader = memo(function NewEntryHeader({
  date,
  onDate,
  openMenu,
  onOpenMenu,
  editor,
  imagePlatform,
  onSave,
  companionSlot,
}: HeaderProps) {
  const et = entryStrings.useTable();
  return (
    <header className="quenby-write__header">
      <div className={`quenby-write__side${companionSlot ? ' quenby-write__side--companion' : ''}`}>
        <DatePill {...menuControl(openMenu, onOpenMenu, 'date')} date={date} onChange={onDate} />
        {companionSlot && <div className="quenby-write__companion" ref={companionSlot} />}
      </div>
      <div className="quenby-write__side quenby-write__side--end">
        {editor && (
          <InsertMenu
            {...menuControl(openMenu, onOpenMenu, 'insert')}
            editor={editor}
            imagePlatform={imagePlatform}
          />
        )}
        <TextMenu {...menuControl(openMenu, onOpenMenu, 'text')} />
        <Tooltip content={<span className="quenby-stored__tip">{et.storedTip}</span>}>
          <span className="quenby-stored" tabIndex={0}>
            <ShieldCheck size={14} aria-hidden="true" />
            {et.stored}
          </span>
        </Tooltip>
        <button
          type="button"
          className="q-button q-button--primary quenby-write__save"
          onClick={onSave}
        >
          {et.saveEntry}
        </button>
      </div>
    </header>
  );
});

function startingState() {
  const draft = latestDraft();
  return draft
    ? { form: formFromDraft(draft), draftId: draft.id as string | undefined }
    : { form: emptyForm(), draftId: undefined };
}

interface NewEntryScreenProps {
  imagePlatform?: ImagePlatform;
  /** A writing companion drawn on the screen, with its controls in the header. */
  companion?: WritingCompanion;
}

/** The new-entry screen: every change is kept as a draft until "Save Entry". */
export function NewEntryScreen({ imagePlatform, companion: Companion }: NewEntryScreenProps) {
  const et = entryStrings.useTable();
  const navigate = useNavigate();
  const { saveEntry, resolveAuto } = useJournals();
  // The newest draft is restored before the editor exists, so typing continues its text.
  const [start] = useState(startingState);
  const [form, setForm] = useState<EntryForm>(start.form);
  const [customMoods, setCustomMoods] = useState(() => customMoodsFor(start.form.moodIds));
  const [customTopics, setCustomTopics] = useState(() => customTopicsFor(start.form.topicIds));
  const [openMenu, setOpenMenu] = useState<OpenMenu | null>(null);
  const [editor, setEditor] = useState<Editor | null>(null);
  const [companionSlot, setCompanionSlot] = useState<HTMLElement | null>(null);

  const latest = useRef(form);
  const bodyListeners = useRef(new Set<() => void>());
  const editorRef = useRef(editor);
  useEffect(() => {
    editorRef.current = editor;
  }, [editor]);
  const draftId = useRef(start.draftId);
  const finished = useRef(false);

  // Every change is written through to the draft at once; there is no delay. The body's own
  // edits do not redraw the screen (nothing on it shows the body but the editor itself), which
  // keeps a key press cheap; the next redraw for another field carries the newest body along.
  const change = useCallback((patch: Partial<EntryForm>, redraw = true) => {
    if (finished.current) return;
    const next = { ...latest.current, ...patch };
    latest.current = next;
    if (redraw) setForm(next);
    if (isMeaningfulDraft(next)) {
      draftId.current = saveDraft(draftFieldsOf(next), draftId.current).id;
    } else if (draftId.current !== undefined) {
      removeDraft(draftId.current);
      draftId.current = undefined;
    }
  }, []);

  const onBody = useCallback(
    (body: string) => {
      change({ body }, false);
      for (const listener of bodyListeners.current) listener();
    },
    [change],
  );

  const companionScreen = useMemo<WritingScreenHandle>(
    () => ({
      current: () => {
        const { title, body, date } = latest.current;
        return { title, body, date };
      },
      onBodyChange: (listener) => {
        bodyListeners.current.add(listener);
        return () => bodyListeners.current.delete(listener);
      },
      appendParagraph: (text) => {
        // The editor takes a new value only while it does not hold the focus.
        editorRef.current?.view.dom.blur();
        change({ body: appendParagraph(latest.current.body, text) });
        for (const listener of bodyListeners.current) listener();
      },
    }),
    [change],
  );
  const onDate = useCallback((date: Date) => change({ date }), [change]);
  // Escape leaves the text for "Save Entry", the step that usually follows writing.
  const focusSave = useCallback(() => {
    document.querySelector<HTMLButtonElement>('.quenby-write__save')?.focus();
  }, []);
  const onTitle = useCallback((title: string) => change({ title }), [change]);

  const save = useCallback(() => {
    setOpenMenu(null);
    const current = latest.current;
    finished.current = true;
    saveEntry({
      date: current.date.toISOString(),
      title: current.title,
      body: current.body,
      moodIds: current.moodIds,
      topicIds: current.topicIds,
      journalId: current.journalId ?? resolveAuto(current.date, current.topicIds).id,
    });
    // The draft goes only once the vault holds the entry list with the new entry.
    if (draftId.current !== undefined) void removeDraftOnceSaved(draftId.current);
    draftId.current = undefined;
    void navigate({ to: '/journal' });
  }, [saveEntry, resolveAuto, navigate]);

  // A key press in the title redraws the screen: the header and the pills keep their last
  // drawing unless what they show changed.
  const { date, moodIds, topicIds, journalId } = form;
  const metadata = useMemo(
    () => ({ date, moodIds, topicIds, journalId }),
    [date, moodIds, topicIds, journalId],
  );

  return (
    <div className="quenby-write">
      <h1 className="q-visually-hidden">{et.newEntry}</h1>
      <NewEntryHeader
        date={form.date}
        onDate={onDate}
        openMenu={openMenu}
        onOpenMenu={setOpenMenu}
        editor={editor}
        imagePlatform={imagePlatform}
        onSave={save}
        {...(Companion ? { companionSlot: setCompanionSlot } : {})}
      />
      <WritingColumn>
        <MetadataRow
          values={metadata}
          onChange={change}
          customMoods={customMoods}
          onCustomMoods={setCustomMoods}
          customTopics={customTopics}
          onCustomTopics={setCustomTopics}
          openMenu={openMenu}
          onOpenMenu={setOpenMenu}
        />
        <div
          className="quenby-write__title"
          // The body lets go of the focus before the title takes it.
          onPointerDownCapture={() => editor?.view.dom.blur()}
        >
          <QuietTextField
            value={form.title}
            onChange={onTitle}
            label={et.titleLabel}
            placeholder={et.titlePlaceholder}
            maxLength={titleMaxLength}
            // Delete works as in any text field: it never clears the whole title (and a draft with it).
            clearOnDelete={false}
            quietFocus
            className="quenby-title-field"
            onCommit={() => editor?.commands.focus('start')}
          />
        </div>
        <EntryEditor
          value={form.body}
          onChange={onBody}
          placeholder={et.bodyPlaceholder}
          autoFocusEnd
          onEditor={setEditor}
          imagePlatform={imagePlatform}
          onEscape={focusSave}
        />
      </WritingColumn>
      {Companion && (
        <Companion
          screen={companionScreen}
          headerSlot={companionSlot}
          openMenu={openMenu}
          onOpenMenu={setOpenMenu}
        />
      )}
    </div>
  );
}
