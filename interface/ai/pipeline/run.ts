// Running a ready draft through the host's request gateway: a fresh approval token for the
// draft's id, then the approved request. There is no other way out: without the desktop bridge
// nothing is sent.

import { currentBridge, errorText, type DesktopAiResponse } from '../../foundation';
import {
  approvedRequestText,
  randomRequestId,
  type AiRequestDraft,
  type ContextBudget,
  type ProviderKind,
} from '../context';
import type { AiFeatureId, ResolvedProvider } from '../prefs';
import { AiProviderRunError, pipelineTexts } from './errors';
import { providerDescriptor, usableProvider, type ProviderDescriptor } from './provider';
import { systemPrompt } from './system-prompt';

/** Counts the host carries with a request, for its own checks; all whole numbers. */
export interface AiRequestAudit {
  contextCount: number;
  excludedContextCount: number;
  promptCharacterCount: number;
  approvedTextCharacterCount: number;
  contextCharacterCount: number;
  estimatedTokenCount: number;
  skippedForBudgetCount: number;
  truncatedContextCount: number;
}

/** What the host is handed for one approved request. */
export interface ApprovedAiRequest {
  /** The draft's id, the id the approval token was issued for. */
  id: string;
  featureId: AiFeatureId;
  approvedAt: string;
  approvalToken: string;
  provider: ProviderDescriptor;
  messages: { system: string; user: string };
  audit: AiRequestAudit;
}

/** What a run gives back to the screen. */
export interface AiResponse {
  id: string;
  draftId: string;
  createdAt: string;
  text: string;
  providerKind: ProviderKind;
  /** The profile's label. */
  providerLabel: string;
}

/** The part of the bridge a run uses. */
export interface AiBridge {
  createApprovalToken?(requestId: string): Promise<string>;
  runApprovedRequest?(request: ApprovedAiRequest): Promise<DesktopAiResponse>;
}

export interface RunOptions {
  /** The host bridge; the published one when not given. */
  bridge?: AiBridge | null;
  /** Called once the approved request has been handed to the host, before its reply. */
  onSent?: () => void;
}

export function defaultAiBridge(): AiBridge | null {
  return (currentBridge()?.ai as AiBridge | undefined) ?? null;
}

function whole(value: number): number {
  return Number.isFinite(value) ? Math.max(0, Math.round(value)) : 0;
}

function auditOf(draft: AiRequestDraft, userText: string): AiRequestAudit {
  const budget: ContextBudget = draft.contextBudget;
  return {
    contextCount: draft.context.length,
    excludedContextCount: draft.excludedContext.length,
    promptCharacterCount: draft.prompt.length,
    approvedTextCharacterCount: userText.length,
    contextCharacterCount: whole(budget.usedCharacters),
    estimatedTokenCount: whole(budget.estimatedTokens),
    skippedForBudgetCount: whole(budget.skippedForBudgetCount),
    truncatedContextCount: whole(budget.truncatedCount),
  };
}

// Each draft goes out once: a retry or a switch to local builds a new draft. Ids of drafts that
// have started a run are kept for the life of the page.
const sentDraftIds = new Set<string>();

function bridgeFailure(stage: string, reason: unknown): AiProviderRunError {
  const text = errorText(reason).trim();
  return new AiProviderRunError(
    `${stage}: ${text || 'no message'}`,
    text || pipelineTexts.bridgeUnreachable,
    'desktop_bridge_error',
  );
}

/** The outcome of a run together with the exact text that was sent. */
export interface SentRequest {
  response: AiResponse;
  /** The approved request text, as sent in `messages.user`. */
  sentText: string;
}

/** Runs a ready draft and keeps the sent text beside the reply (for the request log). */
export async function sendDraft(
  draft: AiRequestDraft,
  provider: ResolvedProvider | null | undefined,
  options: RunOptions = {},
): Promise<SentRequest> {
  if (draft.status !== 'ready') {
    throw new AiProviderRunError(
      `AI request is not ready. Current status: ${draft.status}`,
      pipelineTexts.notReady,
    );
  }
  const usable = usableProvider(provider);
  if (!usable) {
    throw new AiProviderRunError('No usable provider profile.', pipelineTexts.chooseProvider);
  }
  // A draft built (and, for cloud, approved) for one kind of provider never goes to the other.
  if (draft.providerKind !== usable.kind) {
    throw new AiProviderRunError(
      `AI request was prepared for ${draft.providerKind ?? 'no'} provider, not ${usable.kind}.`,
      pipelineTexts.notReady,
    );
  }
  if (sentDraftIds.has(draft.id)) {
    throw new AiProviderRunError(
      `AI request ${draft.id} was already sent once.`,
      pipelineTexts.notReady,
    );
  }

  const bridge = options.bridge === undefined ? defaultAiBridge() : options.bridge;
  if (!bridge?.runApprovedRequest) {
    throw new AiProviderRunError(
      'Desktop bridge is missing; AI requests are sent only from the desktop app.',
      pipelineTexts.desktopOnly,
      'desktop_bridge_error',
    );
  }
  if (!bridge.createApprovalToken) {
    throw new AiProviderRunError(
      'Desktop bridge is missing AI approval token support.',
      pipelineTexts.restartDesktop,
      'desktop_bridge_error',
    );
  }
  sentDraftIds.add(draft.id);

  const user = approvedRequestText(draft);
  let approvalToken: string;
  try {
    approvalToken = await bridge.createApprovalToken(draft.id);
  } catch (reason) {
    throw bridgeFailure('Approval token', reason);
  }
  const request: ApprovedAiRequest = {
    id: draft.id,
    featureId: draft.featureId,
    approvedAt: new Date().toISOString(),
    approvalToken,
    provider: providerDescriptor(usable),
    messages: { system: systemPrompt, user },
    audit: auditOf(draft, user),
  };
  let reply: DesktopAiResponse;
  try {
    const answered = bridge.runApprovedRequest(request);
    options.onSent?.();
    reply = await answered;
  } catch (reason) {
    throw bridgeFailure('Approved request', reason);
  }
  const text = typeof reply?.text === 'string' ? reply.text.trim() : '';
  if (!text) {
    throw new AiProviderRunError(
      'local app bridge returned no readable text.',
      pipelineTexts.noReadableReply,
    );
  }
  return {
    response: {
      id: randomRequestId('ai-response'),
      draftId: draft.id,
      createdAt: new Date().toISOString(),
      text,
      providerKind: usable.kind,
      providerLabel: usable.entry.label,
    },
    sentText: user,
  };
}

/** Runs a ready draft with the provider; the reply, or an `AiProviderRunError`. */
export async function runDraft(
  draft: AiRequestDraft,
  provider: ResolvedProvider | null | undefined,
  options: RunOptions = {},
): Promise<AiResponse> {
  return (await sendDraft(draft, provider, options)).response;
}
