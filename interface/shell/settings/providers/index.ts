// The AI setup screens: the Providers tab of the settings page.
export { ProvidersTab } from './ProvidersTab';
