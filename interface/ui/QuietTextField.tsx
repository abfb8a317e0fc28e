import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type MouseEvent,
  type PointerEvent,
  type Ref,
} from 'react';
import {
  insertText,
  quietTextDefaultMaxLength,
  removeLastCharacter,
  secretDisplay,
  textChange,
} from './quiet-text';
import './quiet-text-field.css';

export interface QuietTextFieldProps {
  value: string;
  onChange(value: string): void;
  /** The accessible name. */
  label: string;
  placeholder?: string;
  maxLength?: number;
  /** Shows bullets instead of the value. */
  secret?: boolean;
  multiline?: boolean;
  /** Keeps digits only. */
  numeric?: boolean;
  /** Enter commits (Shift+Enter then breaks the line). */
  commitOnEnter?: boolean;
  disabled?: boolean;
  /** No focus ring while active. */
  quietFocus?: boolean;
  /**
   * Delete clears the whole value (the default). Without it Delete works as in any text field
   * whose caret sits at the end: it clears only a selected-all value.
   */
  clearOnDelete?: boolean;
  onCommit?(): void;
  className?: string;
  /** The id of the focusable field, for labels and for moving the focus to it. */
  id?: string;
}

type NativeField = HTMLInputElement | HTMLTextAreaElement;

const caretRestMs = 420;
// How long the caret pulses after the last key or the focus arriving; then it holds still.
const caretPulseMs = 10_000;

// Keys that would move the native caret or select part of the text; the caret stays at the end.
const caretKeys = new Set([
  'ArrowLeft',
  'ArrowRight',
  'ArrowUp',
  'ArrowDown',
  'Home',
  'End',
  'PageUp',
  'PageDown',
]);

const allSelected = (field: NativeField) =>
  field.value !== '' && field.selectionStart === 0 && field.selectionEnd === field.value.length;

function caretToEnd(field: NativeField) {
  const end = field.value.length;
  if (field.selectionStart !== end || field.selectionEnd !== end) field.setSelectionRange(end, end);
}

interface Composition {
  /** The part of the value the composed text follows. */
  kept: string;
  text: string;
}

/**
 * The interface's text box. A native field, laid transparently over the box, holds the focus and
 * the value while the box is active, so the platform's input methods work in it: dead keys, compose
 * sequences and input-method composition arrive as the text they make, and screen readers read the
 * field (a secret box is a password field, so its value is never read out). The box itself draws
 * the value, or bullets, the placeholder and a thin caret after the text; the caret always sits at
 * the end.
 */
export function QuietTextField({
  value,
  onChange,
  label,
  placeholder,
  maxLength = quietTextDefaultMaxLength,
  secret = false,
  multiline = false,
  numeric = false,
  commitOnEnter = false,
  disabled = false,
  quietFocus = false,
  clearOnDelete = true,
  onCommit,
  className,
  id,
}: QuietTextFieldProps) {
  const box = useRef<HTMLDivElement>(null);
  const view = useRef<HTMLDivElement>(null);
  const field = useRef<NativeField | null>(null);
  const [focused, setFocused] = useState(false);
  // A disabled box never counts as active, even if it was when it became disabled.
  const active = focused && !disabled;
  const [caretResting, setCaretResting] = useState(false);
  const [caretStill, setCaretStill] = useState(false);
  const [selected, setSelected] = useState(false);
  const [composition, setComposition] = useState<Composition | null>(null);
  const composing = useRef(false);
  // What this box last wrote into the native field: any other text there came from the platform.
  const written = useRef<string | null>(null);
  const caretTimer = useRef<number | undefined>(undefined);
  const stillTimer = useRef<number | undefined>(undefined);
  const settleTimer = useRef<number | undefined>(undefined);

  // The handlers below read the newest props through this ref, so they are attached once.
  const current = useRef({
    value,
    onChange,
    onCommit,
    maxLength,
    numeric,
    multiline,
    commitOnEnter,
    clearOnDelete,
  });
  useEffect(() => {
    current.current = {
      value,
      onChange,
      onCommit,
      maxLength,
      numeric,
      multiline,
      commitOnEnter,
      clearOnDelete,
    };
  });

  const write = useCallback((text: string) => {
    const el = field.current;
    if (!el) return;
    if (el.value !== text) el.value = text;
    written.current = text;
    if (document.activeElement === el) caretToEnd(el);
    setSelected(false);
  }, []);

  const wake = useCallback(() => {
    setCaretStill(false);
    window.clearTimeout(stillTimer.current);
    stillTimer.current = window.setTimeout(() => setCaretStill(true), caretPulseMs);
  }, []);

  const rest = useCallback(() => {
    setCaretResting(true);
    window.clearTimeout(caretTimer.current);
    caretTimer.current = window.setTimeout(() => setCaretResting(false), caretRestMs);
    wake();
  }, [wake]);

  const change = useCallback(
    (next: string) => {
      write(next);
      if (next === current.current.value) return;
      current.current.value = next;
      current.current.onChange(next);
    },
    [write],
  );

  const insert = useCallback(
    (text: string, replaceAll: boolean) => {
      const {
        value: before,
        maxLength: limit,
        numeric: digitsOnly,
        multiline: many,
      } = current.current;
      const next = insertText(before, text, {
        numeric: digitsOnly,
        maxLength: limit,
        replaceAll,
        multiline: many,
      });
      if (next === null) return false;
      change(next);
      rest();
      return true;
    },
    [change, rest],
  );

  /** Takes in whatever the platform put into the native field since this box last wrote it. */
  const settle = useCallback(() => {
    window.clearTimeout(settleTimer.current);
    const el = field.current;
    if (!el || composing.current || written.current === null || el.value === written.current)
      return;
    const before = written.current;
    const { kept, added } = textChange(before, el.value);
    if (added === '') {
      // A deletion the platform made itself (a word, a cut selection).
      change(kept);
      return;
    }
    const { value: text, maxLength: limit, numeric: digitsOnly, multiline: many } = current.current;
    const next = insertText(kept, added, {
      numeric: digitsOnly,
      maxLength: limit,
      multiline: many,
    });
    if (next === null) {
      // Nothing to take in (letters in a numeric box): the value stays as it was.
      write(text);
      return;
    }
    change(next);
    rest();
  }, [change, rest, write]);

  const setField = useCallback((el: NativeField | null) => {
    field.current = el;
  }, []);

  // The native field follows the value, except while the platform composes text in it.
  useLayoutEffect(() => {
    const el = field.current;
    if (!el || composing.current) return;
    if (el.value !== value || written.current !== value) write(value);
  }, [value, multiline, secret, write]);

  useEffect(
    () => () => {
      window.clearTimeout(caretTimer.current);
      window.clearTimeout(stillTimer.current);
      window.clearTimeout(settleTimer.current);
    },
    [],
  );

  // Native listeners: `beforeinput` with its input types and composition events are not all
  // offered by React's synthetic events.
  useEffect(() => {
    const el = field.current;
    if (!el) return;

    const backspace = () =>
      change(allSelected(el) ? '' : removeLastCharacter(current.current.value));
    const forwardDelete = () => {
      if (current.current.clearOnDelete || allSelected(el)) change('');
    };
    const enter = (shift: boolean) => {
      const { multiline: many, commitOnEnter: commits, onCommit: commit } = current.current;
      if ((many && !commits) || (many && commits && shift)) {
        insert('\n', allSelected(el));
      } else if (!shift || !commits) {
        el.blur();
        commit?.();
      }
      // Shift+Enter in a single line that commits on Enter: a line has no break to take.
    };

    const onKeyDown = (event: KeyboardEvent) => {
      // While an input method composes, its keys are its own.
      if (event.isComposing || event.keyCode === 229 || composing.current) return;
      settle();
      if (event.altKey) return;
      if (event.metaKey || event.ctrlKey) {
        if (event.key.toLowerCase() === 'a') {
          event.preventDefault();
          el.select();
          setSelected(el.value !== '');
        }
        // Everything else (copy, paste, undo, deleting a word) is the platform's.
        return;
      }
      if (caretKeys.has(event.key)) {
        event.preventDefault();
        return;
      }
      switch (event.key) {
        case 'Escape':
          event.preventDefault();
          el.blur();
          return;
        case 'Enter':
          event.preventDefault();
          enter(event.shiftKey);
          return;
        case 'Backspace':
          event.preventDefault();
          backspace();
          return;
        case 'Delete':
          event.preventDefault();
          forwardDelete();
          return;
        default:
        // Text keys, Tab and the rest take the platform's way: typed text arrives as `input`.
      }
    };

    const onBeforeInput = (event: InputEvent) => {
      if (composing.current) return;
      switch (event.inputType) {
        case 'insertLineBreak':
        case 'insertParagraph':
          event.preventDefault();
          enter(event.inputType === 'insertLineBreak');
          return;
        case 'deleteContentBackward':
          event.preventDefault();
          backspace();
          return;
        case 'deleteContentForward':
          event.preventDefault();
          forwardDelete();
          return;
        case 'historyUndo':
        case 'historyRedo':
        case 'insertFromDrop':
        case 'deleteByDrag':
          // The box keeps no history of its own, and takes no dragged text.
          event.preventDefault();
          return;
        default:
          if (event.inputType.startsWith('format')) event.preventDefault();
      }
    };

    const onInput = () => {
      if (!composing.current) {
        settle();
        return;
      }
      const { kept, added } = textChange(written.current ?? '', el.value);
      setComposition({ kept, text: added });
      rest();
    };

    const onCompositionStart = () => {
      settle();
      composing.current = true;
      setSelected(false);
      setComposition({ kept: allSelected(el) ? '' : current.current.value, text: '' });
    };

    const onCompositionEnd = () => {
      composing.current = false;
      setComposition(null);
      // Engines differ on whether the composed text is already in the field when this event
      // comes or is put there right after it (with an `input` event then); take it in once
      // either way, after the engine is done.
      window.clearTimeout(settleTimer.current);
      settleTimer.current = window.setTimeout(settle, 0);
    };

    const onPaste = (event: ClipboardEvent) => {
      event.preventDefault();
      settle();
      const text = event.clipboardData?.getData('text/plain') ?? '';
      if (text) insert(text, allSelected(el));
    };

    const onSelect = () => {
      if (composing.current) return;
      const all = allSelected(el);
      if (!all) caretToEnd(el);
      setSelected(all);
    };

    const onFocus = () => {
      setFocused(true);
      wake();
    };
    const onBlur = () => {
      settle();
      caretToEnd(el);
      setSelected(false);
      setFocused(false);
    };

    // One element type for the listeners' event maps.
    const target: HTMLElement = el;
    target.addEventListener('keydown', onKeyDown);
    target.addEventListener('beforeinput', onBeforeInput);
    target.addEventListener('input', onInput);
    target.addEventListener('compositionstart', onCompositionStart);
    target.addEventListener('compositionend', onCompositionEnd);
    target.addEventListener('paste', onPaste);
    target.addEventListener('select', onSelect);
    target.addEventListener('focus', onFocus);
    target.addEventListener('blur', onBlur);
    return () => {
      target.removeEventListener('keydown', onKeyDown);
      target.removeEventListener('beforeinput', onBeforeInput);
      target.removeEventListener('input', onInput);
      target.removeEventListener('compositionstart', onCompositionStart);
      target.removeEventListener('compositionend', onCompositionEnd);
      target.removeEventListener('paste', onPaste);
      target.removeEventListener('select', onSelect);
      target.removeEventListener('focus', onFocus);
      target.removeEventListener('blur', onBlur);
      composing.current = false;
    };
  }, [multiline, secret, change, insert, rest, settle, wake]);

  // A press anywhere outside the active box ends it, even where the press takes no focus.
  useEffect(() => {
    if (!active) return;
    const onPointerDown = (event: globalThis.PointerEvent) => {
      if (box.current && event.target instanceof Node && box.current.contains(event.target)) return;
      field.current?.blur();
    };
    window.addEventListener('pointerdown', onPointerDown, true);
    return () => window.removeEventListener('pointerdown', onPointerDown, true);
  }, [active]);

  // A single line keeps its end (and the caret) in view as it grows past the box.
  useLayoutEffect(() => {
    if (!multiline && view.current) view.current.scrollLeft = view.current.scrollWidth;
  }, [value, active, composition, multiline]);

  const onBoxPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled || event.button !== 0) return;
    const el = field.current;
    if (!el) return;
    // The caret always sits at the end, wherever the press lands.
    event.preventDefault();
    if (document.activeElement !== el) {
      el.focus();
      caretToEnd(el);
    }
  };
  // Where pointer events do not cover the mouse's own default (placing the caret), this does.
  const onBoxMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (!disabled && event.button === 0) event.preventDefault();
  };

  const empty = value === '';
  const kept = composition ? composition.kept : value;
  const composed = composition?.text ?? '';
  const shownKept = secret ? secretDisplay(kept) : kept;
  const shownComposed = secret ? secretDisplay(kept + composed).slice(shownKept.length) : composed;
  const classes = [
    'q-quiet-field',
    multiline ? 'q-quiet-field--multiline' : '',
    active ? 'is-active' : '',
    active && !quietFocus ? 'has-ring' : '',
    disabled ? 'is-disabled' : '',
    className ?? '',
  ]
    .filter(Boolean)
    .join(' ');

  const fieldProps = {
    id,
    className: 'q-quiet-field__input',
    'aria-label': label,
    // Kept beside `disabled` for readers that look for the attribute.
    'aria-disabled': disabled || undefined,
    placeholder,
    disabled,
    autoComplete: 'off',
    autoCorrect: 'off',
    autoCapitalize: 'off',
    spellCheck: false,
    inputMode: numeric ? ('numeric' as const) : undefined,
  };

  return (
    <div
      ref={box}
      className={classes}
      data-active={active || undefined}
      onPointerDown={onBoxPointerDown}
      onMouseDown={onBoxMouseDown}
    >
      <div ref={view} className="q-quiet-field__view" aria-hidden="true">
        {empty && !composition && !active && placeholder ? (
          <span className="q-quiet-field__placeholder">{placeholder}</span>
        ) : (
          <span className={`q-quiet-field__value${selected && !empty ? ' is-selected' : ''}`}>
            {shownKept}
            {shownComposed !== '' && (
              <span className="q-quiet-field__composing">{shownComposed}</span>
            )}
            {active && (
              <span
                className={`q-quiet-field__caret${caretResting ? ' is-resting' : ''}${caretStill ? ' is-still' : ''}`}
              />
            )}
          </span>
        )}
      </div>
      {multiline ? (
        <textarea
          key="multiline"
          ref={setField as Ref<HTMLTextAreaElement>}
          rows={1}
          {...fieldProps}
        />
      ) : (
        <input
          key={secret ? 'secret' : 'line'}
          ref={setField as Ref<HTMLInputElement>}
          type={secret ? 'password' : 'text'}
          {...fieldProps}
        />
      )}
    </div>
  );
}
