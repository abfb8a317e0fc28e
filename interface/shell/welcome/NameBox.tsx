import { useCallback, useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { confirmStored, storageKeys } from '../../foundation';
import { readProfile, saveProfileName } from '../../journal';
import {
  avatarLetter,
  clearName,
  defaultWorkspaceName,
  insertName,
  moveCaret,
  nameBoxStart,
  nameStatusText,
  nameToSave,
  removeLast,
  startTyping,
  stopTyping,
  afterSave,
  type NameBoxState,
} from './name-box';
import { welcomeStrings } from './strings';

function storedName(): string {
  try {
    return readProfile().name;
  } catch (error) {
    console.warn('The workspace name could not be read.', error);
    return defaultWorkspaceName;
  }
}

/** The workspace name being edited on the welcome screen, and its save. */
export function useWorkspaceName() {
  const [state, setState] = useState<NameBoxState>(() => nameBoxStart(storedName()));
  const current = useRef(state);
  const update = useCallback((next: (state: NameBoxState) => NameBoxState) => {
    current.current = next(current.current);
    setState(current.current);
  }, []);

  const save = useCallback(() => {
    let stored: string;
    try {
      stored = saveProfileName(nameToSave(current.current.name)).name;
    } catch (error) {
      console.warn('The workspace name could not be saved.', error);
      update((state) => afterSave(state, null));
      return;
    }
    // The box shows the name as stored at once; "Saved" waits until the vault has it.
    update((state) => ({ ...state, name: stored, typing: false, replaceNext: false }));
    void confirmStored([storageKeys.profile]).then((confirmation) => {
      if (current.current.name !== stored) return;
      update((state) => afterSave(state, confirmation.ok ? stored : null));
    });
  }, [update]);

  return { state, update, save };
}

export type WorkspaceName = ReturnType<typeof useWorkspaceName>;

interface NameBoxProps {
  name: WorkspaceName;
  /** Enter: saves, and on the welcome screen also moves on. */
  onEnter(): void;
}

const caretKeys: Record<string, Parameters<typeof moveCaret>[1]> = {
  ArrowLeft: 'left',
  ArrowRight: 'right',
  Home: 'start',
  End: 'end',
};

/**
 * The name box: a press (or the focus) starts typing, the keys edit the name, the arrow keys
 * move the caret as in any text box, Enter saves.
 */
export function NameBox({ name, onEnter }: NameBoxProps) {
  const { name: texts } = welcomeStrings.useTable();
  const { state, update } = name;
  const box = useRef<HTMLDivElement>(null);
  const statusId = useId();

  // A press anywhere outside the box ends typing, even where the press takes no focus.
  useEffect(() => {
    if (!state.typing) return;
    const onPointerDown = (event: PointerEvent) => {
      if (box.current && event.target instanceof Node && box.current.contains(event.target)) return;
      update(stopTyping);
    };
    window.addEventListener('pointerdown', onPointerDown, true);
    return () => window.removeEventListener('pointerdown', onPointerDown, true);
  }, [state.typing, update]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.metaKey || event.ctrlKey || event.altKey) return;
    switch (event.key) {
      case 'Enter':
        event.preventDefault();
        onEnter();
        return;
      case 'Escape':
        event.preventDefault();
        update(stopTyping);
        return;
      case 'Backspace':
        event.preventDefault();
        update((s) => removeLast(startTyping(s)));
        return;
      case 'Delete':
        event.preventDefault();
        update((s) => clearName(startTyping(s)));
        return;
      case 'ArrowLeft':
      case 'ArrowRight':
      case 'Home':
      case 'End': {
        if (event.shiftKey) return;
        event.preventDefault();
        const to = caretKeys[event.key]!;
        update((s) => moveCaret(startTyping(s), to));
        return;
      }
      default:
        // One character (a letter, a space, an emoji): typed into the name.
        if ([...event.key].length === 1) {
          event.preventDefault();
          update((s) => insertName(startTyping(s), event.key));
        }
    }
  };

  const letter = avatarLetter(state.name);
  // Outside typing the whole name shows as one piece.
  const caretAt = state.typing ? state.caret : state.name.length;
  return (
    <div className="q-welcome-name">
      <div className="q-welcome-name__row">
        <span className="q-welcome-name__avatar" aria-hidden="true">
          {letter}
        </span>
        <div className="q-welcome-name__field">
          <span className="q-welcome-name__label" id={`${statusId}-label`}>
            {texts.label}
          </span>
          <div
            ref={box}
            role="textbox"
            tabIndex={0}
            aria-labelledby={`${statusId}-label`}
            aria-describedby={statusId}
            className={`q-welcome-name__box${state.typing ? ' is-typing' : ''}`}
            data-typing={state.typing || undefined}
            onPointerDown={() => update(startTyping)}
            onFocus={() => update(startTyping)}
            onBlur={() => update(stopTyping)}
            onKeyDown={onKeyDown}
            onPaste={(event) => {
              event.preventDefault();
              const text = event.clipboardData.getData('text/plain');
              update((s) => insertName(startTyping(s), text));
            }}
          >
            {state.name === '' ? (
              <span className="q-welcome-name__placeholder">{defaultWorkspaceName}</span>
            ) : (
              <span className="q-welcome-name__value">{state.name.slice(0, caretAt)}</span>
            )}
            {state.typing && <span className="q-welcome-name__caret" aria-hidden="true" />}
            {state.name !== '' && caretAt < state.name.length && (
              <span className="q-welcome-name__value">{state.name.slice(caretAt)}</span>
            )}
          </div>
        </div>
        <button type="button" className="q-button q-welcome-name__save" onClick={name.save}>
          {texts.save}
        </button>
      </div>
      <p
        id={statusId}
        className={`q-welcome-name__status is-${state.status}`}
        role="status"
        aria-live="polite"
      >
        {nameStatusText(state)}
      </p>
    </div>
  );
}
