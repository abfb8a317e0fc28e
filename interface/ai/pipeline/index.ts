// The request pipeline: checking the provider, consent steps on a draft, the run through the
// host's gateway, the request log entry, the connection check and the local model service.
export {
  connectionTestDraft,
  connectionTestPrompt,
  latencyText,
  testConnection,
} from './connection-test';
export type { ConnectionTestOptions, ConnectionTestResult } from './connection-test';
export { approveDraft, localCopyOfDraft } from './draft-steps';
export {
  AiProviderRunError,
  pipelineTexts,
  userMessageOfError,
  type AiRunErrorCode,
} from './errors';
export {
  checkLocalModelService,
  localModelTexts,
  pullLocalModel,
  type LocalModelBridge,
  type OllamaPullResult,
  type OllamaStatus,
} from './local-models';
export {
  checkProvider,
  providerDescriptor,
  usableProvider,
  type ProviderCheck,
  type ProviderDescriptor,
  type UsableProvider,
} from './provider';
export { historyEntryOf, runAndRecord, type RunAndRecordOptions } from './record';
export {
  defaultAiBridge,
  runDraft,
  sendDraft,
  type AiBridge,
  type AiRequestAudit,
  type AiResponse,
  type ApprovedAiRequest,
  type RunOptions,
  type SentRequest,
} from './run';
export { pipelineStrings } from './strings';
export { systemPrompt } from './system-prompt';
