// The first-run screen.
export { WelcomeWizard } from './WelcomeWizard';
