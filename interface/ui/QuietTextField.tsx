import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type PointerEvent,
} from 'react';
import {
  insertText,
  quietTextDefaultMaxLength,
  removeLastCharacter,
  secretDisplay,
  typedCharacter,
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
  onCommit?(): void;
  className?: string;
  id?: string;
}

const caretRestMs = 420;

/**
 * The interface's text box. It is not a native input: it shows its value and, while active,
 * a thin caret, and takes its keys from the whole window, so no platform text service or
 * autofill ever sees what is typed (provider keys pass through here).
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
  onCommit,
  className,
  id,
}: QuietTextFieldProps) {
  const box = useRef<HTMLDivElement>(null);
  const [activated, setActive] = useState(false);
  // A disabled box never counts as active, even if it was when it became disabled.
  const active = activated && !disabled;
  const [caretResting, setCaretResting] = useState(false);
  // Read by the key handlers (a ref, current at once) and mirrored in state for the highlight.
  const selectAll = useRef(false);
  const [allSelected, setAllSelected] = useState(false);
  const setSelectAll = useCallback((on: boolean) => {
    selectAll.current = on;
    setAllSelected(on);
  }, []);
  const caretTimer = useRef<number | undefined>(undefined);

  // The handlers below read the newest props through this ref, so the window listeners are
  // attached once per activation rather than once per keystroke.
  const current = useRef({
    value,
    onChange,
    onCommit,
    maxLength,
    numeric,
    multiline,
    commitOnEnter,
  });
  useEffect(() => {
    current.current = { value, onChange, onCommit, maxLength, numeric, multiline, commitOnEnter };
  });

  const deactivate = useCallback(() => {
    setSelectAll(false);
    setActive(false);
  }, [setSelectAll]);

  const insert = useCallback(
    (text: string) => {
      const {
        value: before,
        onChange: change,
        maxLength: limit,
        numeric: digitsOnly,
      } = current.current;
      const next = insertText(before, text, {
        numeric: digitsOnly,
        maxLength: limit,
        replaceAll: selectAll.current,
      });
      if (next === null) return;
      setSelectAll(false);
      current.current.value = next;
      change(next);
      setCaretResting(true);
      window.clearTimeout(caretTimer.current);
      caretTimer.current = window.setTimeout(() => setCaretResting(false), caretRestMs);
    },
    [setSelectAll],
  );

  const replace = useCallback(
    (next: string) => {
      setSelectAll(false);
      current.current.value = next;
      current.current.onChange(next);
    },
    [setSelectAll],
  );

  useEffect(() => () => window.clearTimeout(caretTimer.current), []);

  useEffect(() => {
    if (!active) return;

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.altKey) return;
      if (event.metaKey || event.ctrlKey) {
        if (event.key.toLowerCase() === 'a') {
          event.preventDefault();
          setSelectAll(true);
        }
        // Everything else (copy, paste, undo, …) is the system's; a paste arrives as a paste event.
        return;
      }
      const {
        multiline: many,
        commitOnEnter: commits,
        onCommit: commit,
        value: text,
      } = current.current;
      switch (event.key) {
        case 'Escape':
          event.preventDefault();
          deactivate();
          return;
        case 'Enter':
          event.preventDefault();
          if ((many && !commits) || (commits && event.shiftKey)) {
            insert('\n');
          } else {
            commit?.();
            deactivate();
          }
          return;
        case 'Backspace':
          event.preventDefault();
          replace(selectAll.current ? '' : removeLastCharacter(text));
          return;
        case 'Delete':
          event.preventDefault();
          replace('');
          return;
        default: {
          const character = typedCharacter(event.key);
          if (character === null) return;
          event.preventDefault();
          insert(character);
        }
      }
    };

    const onPaste = (event: ClipboardEvent) => {
      event.preventDefault();
      const text = event.clipboardData?.getData('text/plain') ?? '';
      if (text) insert(text);
    };

    const onPointerDown = (event: globalThis.PointerEvent) => {
      if (box.current && event.target instanceof Node && box.current.contains(event.target)) return;
      deactivate();
    };

    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('paste', onPaste);
    window.addEventListener('pointerdown', onPointerDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('paste', onPaste);
      window.removeEventListener('pointerdown', onPointerDown, true);
    };
  }, [active, deactivate, insert, replace, setSelectAll]);

  // A single line keeps its end (and the caret) in view as it grows past the box.
  useLayoutEffect(() => {
    if (!multiline && box.current) box.current.scrollLeft = box.current.scrollWidth;
  }, [value, active, multiline]);

  const onBoxPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled) return;
    // Keep focus where it is: keys are read from the window while the box is active.
    event.preventDefault();
    setActive(true);
  };

  const empty = value === '';
  const shown = secret && !empty ? secretDisplay(value) : value;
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

  return (
    <div
      ref={box}
      id={id}
      role="textbox"
      aria-label={label}
      aria-multiline={multiline || undefined}
      aria-disabled={disabled || undefined}
      aria-placeholder={placeholder}
      tabIndex={disabled ? -1 : 0}
      data-active={active || undefined}
      className={classes}
      onPointerDown={onBoxPointerDown}
      onFocus={() => {
        if (!disabled) setActive(true);
      }}
      onBlur={(event) => {
        if (!box.current?.contains(event.relatedTarget as Node | null)) deactivate();
      }}
    >
      {empty && !active && placeholder ? (
        <span className="q-quiet-field__placeholder">{placeholder}</span>
      ) : (
        <span className={`q-quiet-field__value${allSelected && !empty ? ' is-selected' : ''}`}>
          {shown}
          {active && (
            <span
              aria-hidden="true"
              className={`q-quiet-field__caret${caretResting ? ' is-resting' : ''}`}
            />
          )}
        </span>
      )}
    </div>
  );
}
