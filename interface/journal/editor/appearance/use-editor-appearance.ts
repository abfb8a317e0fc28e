import { useEffect, useState } from 'react';
import { onLocalTextChange, storageKeys } from '../../../foundation';
import { appearanceChangeEvent, readEditorAppearance, type EditorAppearance } from './appearance';

/**
 * The current editor appearance, re-read whenever any editor changes it or another document
 * changes the stored value.
 */
export function useEditorAppearance(): EditorAppearance {
  // Read while rendering, so the first paint already has the stored look.
  const [appearance, setAppearance] = useState<EditorAppearance>(readEditorAppearance);
  useEffect(() => {
    const reread = () => setAppearance(readEditorAppearance());
    reread();
    window.addEventListener(appearanceChangeEvent, reread);
    const stopListening = onLocalTextChange(storageKeys.editorAppearance, reread);
    return () => {
      window.removeEventListener(appearanceChangeEvent, reread);
      stopListening();
    };
  }, []);
  return appearance;
}
