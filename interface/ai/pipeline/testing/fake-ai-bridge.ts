// A stand-in for the host's AI commands in tests: it issues approval tokens the way the host
// does (one per call, bound to the request id, spent by one request) and records every approved
// request it is handed.

import type { DesktopAiResponse } from '../../../foundation';
import type { AiBridge, ApprovedAiRequest } from '../run';

export interface IssuedToken {
  requestId: string;
  token: string;
  spent: boolean;
}

export interface FakeAiBridge extends Required<AiBridge> {
  /** Every token issued, in order. */
  readonly tokens: IssuedToken[];
  /** Every approved request handed over, as received. */
  readonly requests: ApprovedAiRequest[];
  /** Replaces how the next calls answer. */
  answerWith(reply: (request: ApprovedAiRequest) => Promise<DesktopAiResponse>): void;
  failTokensWith(reason: unknown): void;
}

export function fakeAiBridge(replyText = 'A gentle reply.'): FakeAiBridge {
  const tokens: IssuedToken[] = [];
  const requests: ApprovedAiRequest[] = [];
  let reply = async (_request: ApprovedAiRequest): Promise<DesktopAiResponse> => ({
    text: replyText,
  });
  let tokenFailure: { reason: unknown } | undefined;
  return {
    tokens,
    requests,
    answerWith(next) {
      reply = next;
    },
    failTokensWith(reason) {
      tokenFailure = { reason };
    },
    async createApprovalToken(requestId: string) {
      if (tokenFailure) throw tokenFailure.reason;
      const token = `token-${tokens.length + 1}`;
      tokens.push({ requestId, token, spent: false });
      return token;
    },
    async runApprovedRequest(request: ApprovedAiRequest) {
      requests.push(structuredClone(request));
      // As the host does: the token must exist, be unspent and belong to this very id.
      const issued = tokens.find((item) => item.token === request.approvalToken);
      const valid = issued !== undefined && !issued.spent && issued.requestId === request.id;
      if (issued) issued.spent = true;
      if (!valid) throw 'This AI request needs a fresh approval before it can be sent.';
      return reply(request);
    },
  };
}
