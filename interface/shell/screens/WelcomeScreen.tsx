import { WelcomeWizard } from '../welcome';

/** The first screen of a new workspace (and `/welcome` whenever it is opened). */
export function WelcomeScreen() {
  return <WelcomeWizard />;
}
