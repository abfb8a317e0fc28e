import { LifeBuoy } from 'lucide-react';
import { useState } from 'react';
import { GlossaryPopover } from '../../../ai/glossary';
import { SetupHelpDialog } from './SetupHelpDialog';
import { providerStrings } from './strings';

/** A section's title, its setup help and the glossary of its kind. */
interface SectionHeaderProps {
  kind: 'local' | 'cloud';
  title: string;
  /** The heading's id, which names the section. */
  id: string;
}

export function SectionHeader({ kind, title, id }: SectionHeaderProps) {
  const [helpOpen, setHelpOpen] = useState(false);
  const texts = providerStrings.useTable();
  return (
    <header className="q-providers__header">
      <h3 className="q-providers__title" id={id}>
        {title}
      </h3>
      <button type="button" className="q-providers__help" onClick={() => setHelpOpen(true)}>
        <LifeBuoy size={14} aria-hidden="true" />
        {texts.setupHelp}
      </button>
      <GlossaryPopover topics={kind} />
      <SetupHelpDialog kind={kind} open={helpOpen} onOpenChange={setHelpOpen} />
    </header>
  );
}
