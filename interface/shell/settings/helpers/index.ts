// The card of one AI helper, shared by the settings page and the welcome wizard.
export { HelperRow, type HelperRowProps } from './HelperRow';
export { useReadyCloudProfiles } from './use-ready-cloud-profiles';
export { helperTexts, helpersSummary } from './helper-texts';
