import type { ReactNode } from 'react';
import { appearanceStyle } from '../appearance/appearance';
import { useEditorAppearance } from '../appearance/use-editor-appearance';

/** The centred column of a writing screen; the title shares the editor's appearance. */
export function WritingColumn({ children }: { children: ReactNode }) {
  const appearance = useEditorAppearance();
  return (
    <div
      className="quenby-write__column"
      style={{
        ...appearanceStyle(appearance),
        // The single-line title follows the alignment by where it places its line.
        ['--quenby-title-justify' as string]:
          appearance.alignment === 'center' ? 'center' : 'flex-start',
      }}
    >
      {children}
    </div>
  );
}
