import { Dialog, DialogClose } from '../../../ui';
import { helpSteps } from './setup-texts';
import { providerStrings } from './strings';

interface SetupHelpDialogProps {
  kind: 'local' | 'cloud';
  open: boolean;
  onOpenChange(open: boolean): void;
}

/** Three steps to set up local or cloud AI. */
export function SetupHelpDialog({ kind, open, onOpenChange }: SetupHelpDialogProps) {
  const texts = providerStrings.useTable();
  const help = texts.help[kind];
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={help.title}
      description={help.intro}
      closeLabel={texts.closeHelp}
      className="q-setup-help"
    >
      <ol className="q-setup-help__steps">
        {helpSteps.map((step, index) => (
          <li key={step} className="q-setup-help__step">
            <span className="q-setup-help__number" aria-hidden="true">
              {index + 1}
            </span>
            <div>
              <p className="q-setup-help__title">{help[step].title}</p>
              <p className="q-setup-help__text">{help[step].text}</p>
            </div>
          </li>
        ))}
      </ol>
      <p className="q-setup-help__note">{texts.helpNote}</p>
      <footer className="q-dialog__actions">
        <DialogClose>
          <button type="button" className="q-button q-button--primary">
            {texts.gotIt}
          </button>
        </DialogClose>
      </footer>
    </Dialog>
  );
}
