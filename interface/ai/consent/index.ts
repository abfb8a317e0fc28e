// The consent dialog, and the runner screens use to send AI requests through it.
export { ConsentDialog, type ConsentDialogProps } from './ConsentDialog';
export {
  confirmLabel,
  consentDescription,
  consentSummary,
  consentTexts,
  consentTiles,
  consentTitle,
  type ConsentMode,
  type ConsentTile,
} from './consent-texts';
export {
  useAiRequestRunner,
  type AiRequestOptions,
  type AiRequestOutcome,
  type AiRequestRunner,
  type AiRequestRunnerOptions,
  type ConsentAnswer,
} from './use-ai-request-runner';
