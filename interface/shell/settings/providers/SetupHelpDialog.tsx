import { Dialog, DialogClose } from '../../../ui';
import { setupHelp, setupTexts } from './setup-texts';

interface SetupHelpDialogProps {
  kind: 'local' | 'cloud';
  open: boolean;
  onOpenChange(open: boolean): void;
}

/** Three steps to set up local or cloud AI. */
export function SetupHelpDialog({ kind, open, onOpenChange }: SetupHelpDialogProps) {
  const help = setupHelp[kind];
  return (
    <Dialog
      lang="en"
      open={open}
      onOpenChange={onOpenChange}
      title={help.title}
      description={help.intro}
      closeLabel={setupTexts.closeHelp}
      className="q-setup-help"
    >
      <ol className="q-setup-help__steps">
        {help.steps.map((step, index) => (
          <li key={step.title} className="q-setup-help__step">
            <span className="q-setup-help__number" aria-hidden="true">
              {index + 1}
            </span>
            <div>
              <p className="q-setup-help__title">{step.title}</p>
              <p className="q-setup-help__text">{step.text}</p>
            </div>
          </li>
        ))}
      </ol>
      <p className="q-setup-help__note">{setupTexts.helpNote}</p>
      <footer className="q-dialog__actions">
        <DialogClose>
          <button type="button" className="q-button q-button--primary">
            {setupTexts.gotIt}
          </button>
        </DialogClose>
      </footer>
    </Dialog>
  );
}
