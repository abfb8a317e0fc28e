// Every AI failure ends as one calm sentence for the user; the technical message is for logs.

export type AiRunErrorCode =
  'provider_error' | 'desktop_bridge_error' | `http_${number}` | 'invalid_json' | 'network_error';

export const pipelineTexts = {
  notReady: 'This request was not ready to send yet.',
  restartDesktop: 'The desktop app needs to be restarted before sending this AI request.',
  // Outside the desktop app (a plain browser) a restart cannot help: say where requests go from.
  desktopOnly: 'AI requests can only be sent from the Quenby desktop app.',
  bridgeUnreachable: 'The desktop app could not reach that provider yet.',
  noReadableReply: 'The provider answered, but Quenby could not find a readable response.',
  tookTooLong: 'That provider took too long to answer. You can try again in a moment.',
  didNotAnswer:
    'That provider did not answer yet. Check the saved key, model, and provider app, then try again.',
  missingCloudKey: 'This cloud profile is missing its saved API key. Update it in Settings first.',
  chooseProvider: 'Choose a provider profile first. Nothing was sent.',
} as const;

/** A failed AI run: `message` for logs, `userMessage` for the screen. */
export class AiProviderRunError extends Error {
  readonly userMessage: string;
  readonly code: AiRunErrorCode;

  constructor(message: string, userMessage: string, code: AiRunErrorCode = 'provider_error') {
    super(message);
    this.name = 'AiProviderRunError';
    this.userMessage = userMessage;
    this.code = code;
  }
}

function isCancelled(error: unknown): boolean {
  if (error === null || typeof error !== 'object') return false;
  const name = (error as { name?: unknown }).name;
  return name === 'AbortError' || name === 'TimeoutError';
}

/** The sentence a screen shows for any failure of a run. */
export function userMessageOfError(error: unknown): string {
  if (error instanceof AiProviderRunError) return error.userMessage;
  if (isCancelled(error)) return pipelineTexts.tookTooLong;
  return pipelineTexts.didNotAnswer;
}
