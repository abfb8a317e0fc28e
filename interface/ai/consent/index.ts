// The consent dialog, and the runner screens use to send AI requests through it.
export { ConsentDialog, type ConsentDialogProps } from './ConsentDialog';
export {
  confirmLabel,
  consentDescription,
  consentSummary,
  consentTiles,
  consentTitle,
  type ConsentMode,
  type ConsentTile,
} from './consent-texts';
export { consentStrings } from './strings';
export {
  useAiRequestRunner,
  type AiRequestOptions,
  type AiRequestOutcome,
  type AiRequestRunner,
  type AiRequestRunnerOptions,
  type ConsentAnswer,
} from './use-ai-request-runner';
