import { useState } from 'react';
import { useFocusInPlace } from '../../ui';
import { chatStrings } from './strings';

interface ChatTitleEditorProps {
  title: string;
  onSave(title: string): void;
  onCancel(): void;
}

/** The rename field of a chat: Enter or "Save chat title" saves, Escape cancels. */
export function ChatTitleEditor({ title, onSave, onCancel }: ChatTitleEditorProps) {
  const texts = chatStrings.useText();
  const [text, setText] = useState(title);
  // Saving or cancelling hands the focus back to the rename button.
  const form = useFocusInPlace<HTMLFormElement>();
  return (
    <form
      ref={form}
      className="q-chat-rename"
      onSubmit={(event) => {
        event.preventDefault();
        onSave(text);
      }}
    >
      <input
        aria-label={texts.t('chatTitleField')}
        value={text}
        // Renaming was asked for right here, so the field takes the focus.
        autoFocus
        maxLength={200}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') onCancel();
        }}
      />
      <button type="submit" className="q-button q-button--primary">
        {texts.t('saveTitle')}
      </button>
      <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
        {texts.t('cancelRename')}
      </button>
    </form>
  );
}
