// Tamsel's reflection nudges on the new-entry screen.
export { TamselCompanion } from './TamselCompanion';
export {
  autoNudgeMinCharacters,
  autoNudgePauseMs,
  autoNudgeSpacingMs,
  AutoNudgeTrigger,
} from './auto-trigger';
export { buildNudgeDraft, currentDraftContextEntry, nudgePrompt } from './nudge-draft';
export { shapeNudgeReply } from './shape-reply';
