import { describe, expect, it } from 'vitest';
import type { Entry } from '../../journal';
import { entry } from '../../journal/testing/fixtures';
import { approvedRequestText } from './approved-text';
import { buildChatDraft, chatPrompt } from './chat-draft';
import { buildDraft } from './draft';
import { ChatContext } from './journal-context';
import type { AiRequestDraft, ContextEntry } from './types';

const now = new Date(2026, 2, 10, 12, 0);
const hoursAgo = (hours: number) => new Date(now.getTime() - hours * 3_600_000).toISOString();

function chat(entries: Entry[], fields: Partial<Parameters<typeof buildChatDraft>[0]> = {}) {
  return buildChatDraft({
    message: 'How was the sea?',
    entries,
    providerKind: 'local',
    providerLabel: 'Ollama · llama3',
    scope: 'relevant',
    now,
    ...fields,
  });
}

describe('chat draft', () => {
  it('sends no journal text for noJournalContext, and estimates the prompt alone', () => {
    const draft = chat([entry({ body: 'the sea', createdAt: hoursAgo(1) })], {
      scope: 'noJournalContext',
    });
    expect(draft.context).toEqual([]);
    expect(draft.excludedContext).toEqual([]);
    expect(draft.contextBudget.estimatedTokens).toBe(Math.ceil(draft.prompt.length / 4));
    expect(approvedRequestText(draft).endsWith('Context:\nNo journal context included.')).toBe(
      true,
    );
  });

  it.each([
    ['What happened yesterday?', 2],
    ['Anything from this  morning', 1],
    ["How was last week's swim", 8],
    ['the month ahead', 35],
    ['plans for the weekend', undefined],
    ['weekly notes and monthly plans', undefined],
  ])('infers the window of %j for relevant entries', (message, days) => {
    const draft = chat([], { message });
    expect(draft.contextBudget.timeWindowDays).toBe(days);
    expect(
      draft.warnings.includes('This request uses a recent time window inferred from your message.'),
    ).toBe(days !== undefined);
  });

  it('names the inferred window in the selection summary', () => {
    const entries = [
      entry({ title: 'Swim', body: 'the sea was cold', createdAt: hoursAgo(30) }),
      entry({ title: 'Older swim', body: 'the sea again', createdAt: hoursAgo(60) }),
    ];
    const draft = chat(entries, { message: 'What did I write about the sea yesterday?' });
    expect(draft.context.map((item) => item.title)).toEqual(['Swim']);
    expect(approvedRequestText(draft)).toContain(
      `Included 1 of 1 eligible entries from about 2 days, about ${draft.contextBudget.estimatedTokens} tokens.`,
    );
  });

  it('takes the eight newest of the past week whole and skips the rest for budget', () => {
    const entries = Array.from({ length: 10 }, (_unused, index) =>
      entry({ id: `e-${index}`, body: 'x'.repeat(700), createdAt: hoursAgo(index * 12 + 1) }),
    );
    const draft = chat([...entries].reverse(), { scope: 'last7Days' });
    expect(draft.context.map((item) => item.entryId)).toEqual(
      entries.slice(0, 8).map((item) => item.id),
    );
    expect(draft.context.every((item) => !item.truncated)).toBe(true);
    expect(draft.contextBudget).toMatchObject({
      usedCharacters: 5600,
      maxCharacters: 5600,
      eligibleCount: 10,
      skippedForBudgetCount: 2,
      timeWindowDays: 8,
    });
  });

  it('keeps only entries created inside the chosen dates for dateRange', () => {
    const entries = [
      entry({ id: 'before', body: 'a', createdAt: new Date(2026, 1, 28, 23, 59).toISOString() }),
      entry({ id: 'first', body: 'b', createdAt: new Date(2026, 2, 1, 0, 0).toISOString() }),
      entry({ id: 'last', body: 'c', createdAt: new Date(2026, 2, 3, 23, 59, 59).toISOString() }),
      entry({ id: 'after', body: 'd', createdAt: new Date(2026, 2, 4, 0, 0).toISOString() }),
      entry({ id: 'no time', body: 'e', createdAt: '', date: 'nonsense' }),
    ];
    const ids = (draft: AiRequestDraft) => draft.context.map((item) => item.entryId).sort();
    expect(
      ids(
        chat(entries, { scope: 'dateRange', dateRange: { from: '2026-03-01', to: '2026-03-03' } }),
      ),
    ).toEqual(['first', 'last']);
    expect(ids(chat(entries, { scope: 'dateRange', dateRange: { to: '2026-03-03' } }))).toEqual([
      'before',
      'first',
      'last',
    ]);
  });

  it('writes the chat prompt line by line', () => {
    const turns = Array.from({ length: 12 }, (_unused, index) => ({
      role: index % 2 === 0 ? ('user' as const) : ('assistant' as const),
      text: `turn ${index}`,
    }));
    expect(
      chatPrompt({
        message: 'And now?',
        scope: 'dateRange',
        dateRange: { to: '2026-03-03' },
        promptInstruction: 'Be brief.\nAsk one question.',
        recentConversation: turns,
      }),
    ).toBe(
      [
        'You are Tamsel, a gentle reflection helper inside a private journal app called Quenby.',
        'Do not diagnose, score, judge, or tell the user what their writing means.',
        "Use tentative language, such as 'you might want to' or 'does this feel accurate?'",
        'Chat scope: Selected dates.',
        'Selected dates: beginning to 2026-03-03.',
        'Reflection style: Be brief.\nAsk one question.',
        'Recent conversation:',
        ...turns
          .slice(2)
          .map((turn) => `${turn.role === 'user' ? 'User' : 'Tamsel'}: ${turn.text}`),
        'User message: And now?',
      ].join('\n'),
    );
    expect(
      chatPrompt({ message: 'Hi', scope: 'last30Days', dateRange: { from: '2026-01-01' } }),
    ).toBe(
      [
        'You are Tamsel, a gentle reflection helper inside a private journal app called Quenby.',
        'Do not diagnose, score, judge, or tell the user what their writing means.',
        "Use tentative language, such as 'you might want to' or 'does this feel accurate?'",
        'Chat scope: Past month.',
        'Recent conversation:',
        'No previous chat messages.',
        'User message: Hi',
      ].join('\n'),
    );
  });

  it('reads pictures in the body as a readable marker, so a picture alone is not empty', () => {
    const draft = chat(
      [entry({ body: '<p><img src="data:image/png;base64,AA"></p>', createdAt: hoursAgo(1) })],
      {
        scope: 'last7Days',
      },
    );
    expect(draft.context.map((item) => item.text)).toEqual([
      '[Image included, not readable as text]',
    ]);
  });
});

describe('draft status and warnings', () => {
  const contextEntry = (fields: Partial<ContextEntry>): ContextEntry => ({
    id: `c-${Math.random()}`,
    title: 'T',
    body: 'text',
    createdAt: now.toISOString(),
    journalId: 'everyday',
    tags: [],
    private: false,
    locked: false,
    excludedFromAi: false,
    ...fields,
  });
  const entries = [
    contextEntry({ private: true }),
    contextEntry({ locked: true }),
    contextEntry({ excludedFromAi: true }),
    contextEntry({}),
    contextEntry({}),
  ];

  it.each([
    ['off', undefined, 'blocked', 'This AI feature is off.', undefined],
    [
      'askEveryTime',
      undefined,
      'needs-provider-choice',
      'Choose local or cloud before this feature runs.',
      undefined,
    ],
    ['askEveryTime', 'local', 'ready', undefined, 'local'],
    ['localOnly', 'cloud', 'ready', undefined, 'local'],
    [
      'cloudWithConfirmation',
      undefined,
      'needs-cloud-confirmation',
      'Only the text shown in this draft should be sent to the selected cloud provider.',
      'cloud',
    ],
  ] as const)('mode %s, chosen %s: %s', (mode, selected, status, reason, kind) => {
    const draft = buildDraft({
      permission: { featureId: 'nudges', mode },
      prompt: 'P',
      queryText: '',
      entries: [],
      selectedProviderKind: selected,
      now,
    });
    expect(draft.status).toBe(status);
    expect(draft.consentReason).toBe(reason);
    expect(draft.providerKind).toBe(kind);
  });

  it('lists the warnings in their fixed order', () => {
    const draft = buildDraft({
      permission: { featureId: 'chat', mode: 'cloudWithConfirmation' },
      prompt: 'P',
      queryText: '',
      entries,
      policy: { maxEntries: 1, timeWindowDays: 3 },
      now,
    });
    expect(draft.warnings).toEqual([
      'Private entries are excluded from AI.',
      'Locked entries are excluded from AI.',
      'Entries marked as excluded are not used.',
      'AI context is limited to the most relevant excerpts to save tokens.',
      'This request uses a recent time window inferred from your message.',
      'Cloud requests require confirmation first.',
    ]);
  });
});

describe('approved request text', () => {
  it('renders the prompt, the selection summary and each item under its header', () => {
    const draft: Pick<AiRequestDraft, 'prompt' | 'context' | 'contextBudget'> = {
      prompt: 'Line one\nLine two',
      context: [
        {
          entryId: 'a',
          title: 'Sea',
          text: '...the tide...',
          characterCount: 14,
          originalCharacterCount: 400,
          estimatedTokens: 4,
          createdAt: '2026-03-01T23:30:00.000Z',
          tags: ['rest', 'home'],
          score: 4.2,
          selectionReason: 'relevant',
          truncated: true,
        },
        {
          entryId: 'b',
          title: 'Untitled entry',
          text: 'Short.',
          characterCount: 6,
          originalCharacterCount: 6,
          estimatedTokens: 2,
          createdAt: '',
          tags: [],
          score: 0.1,
          selectionReason: 'recent',
          truncated: false,
        },
      ],
      contextBudget: {
        strategy: 'relevant',
        maxEntries: 10,
        maxCharacters: 7000,
        usedCharacters: 20,
        estimatedTokens: 9,
        candidateCount: 3,
        eligibleCount: 3,
        includedCount: 2,
        excludedCount: 0,
        skippedForBudgetCount: 1,
        skippedForRelevanceCount: 0,
        skippedForTimeWindowCount: 0,
        truncatedCount: 1,
        timeWindowDays: 35,
      },
    };
    expect(approvedRequestText(draft)).toBe(
      [
        'Prompt:',
        'Line one',
        'Line two',
        '',
        'Context selection:',
        'Included 2 of 3 eligible entries from about 35 days, about 9 tokens.',
        '',
        'Context:',
        '[Sea · date: 2026-03-01 · tags: rest, home · excerpt]',
        '...the tide...',
        '',
        '---',
        '',
        '[Untitled entry]',
        'Short.',
      ].join('\n'),
    );
  });
});

describe('warming the chat context', () => {
  it('works through the bodies a slice at a time, and stops when told', () => {
    const entries = Array.from({ length: 30 }, (_unused, index) =>
      entry({ body: `<p>tide ${index}</p>`, createdAt: hoursAgo(index + 1) }),
    );
    const context = new ChatContext();
    const queue: (() => void)[] = [];
    context.warm(entries, (work) => queue.push(work), 0);
    let steps = 0;
    while (queue.length > 0) {
      queue.shift()!();
      steps += 1;
    }
    // With no time to spare, one body a step, then one step for the index.
    expect(steps).toBe(31);
    expect(chat(entries, { message: 'tide', context }).context).toHaveLength(10);

    const stoppedQueue: (() => void)[] = [];
    const stop = context.warm([...entries], (work) => stoppedQueue.push(work), 0);
    stoppedQueue.shift()!();
    stop();
    stoppedQueue.shift()?.();
    expect(stoppedQueue).toEqual([]);
  });
});

describe("a chat screen's store of the journal's words", () => {
  it('holds words of the listed entries only, never of withheld ones, and nothing once cleared', () => {
    const context = new ChatContext();
    const kept = entry({ body: '<p>harbour lanterns</p>', createdAt: hoursAgo(1) });
    const deleted = entry({ body: '<p>zebrafish evening</p>', createdAt: hoursAgo(2) });
    const hidden = entry({ body: '<p>secretword</p>', createdAt: hoursAgo(3), private: true });
    const many = Array.from({ length: 250 }, (_unused, at) =>
      entry({ body: `<p>tide ${at}</p>`, createdAt: hoursAgo(at + 10) }),
    );
    const message = 'zebrafish lanterns secretword';
    const first = chat([kept, deleted, hidden, ...many], { message: 'zebrafish', context });
    expect(first.context[0]).toMatchObject({
      entryId: deleted.id,
    });
    expect(context.heldWords()).toContain('zebrafish');
    expect(context.heldWords()).not.toContain('secretword');

    // The entry is deleted: its words go with it, and it can no longer be found.
    const [top] = chat([kept, hidden, ...many], { message, context }).context;
    expect(top).toMatchObject({ entryId: kept.id, selectionReason: 'relevant' });
    expect(context.heldWords()).not.toContain('zebrafish');
    expect(context.heldWords()).toContain('lanterns');

    context.clear();
    expect(context.heldWords()).toEqual([]);
  });
});

describe('matching a message to entries across scripts and Unicode forms', () => {
  const cases: Array<[string, string, string]> = [
    ['a decomposed body and a composed message', 'Rewrote my re\u0301sume\u0301.', 'My résumé?'],
    ['a composed body and a decomposed message', 'Rewrote my résumé.', 'My re\u0301sume\u0301?'],
    ['Hindi', 'आज मुझे बहुत थकान महसूस हुई।', 'थकान के बारे में'],
    ['Chinese', '今天工作很累，想早点睡觉。', '工作累吗'],
    ['Japanese', '仕事で疲れた。', '仕事のこと'],
    ['Thai', 'วันนี้เหนื่อยมาก', 'เหนื่อย'],
  ];
  // A few entries are read body by body; past two hundred the journal's word index answers.
  it.each(
    cases.flatMap(([name, body, message]) =>
      [3, 250].map((others) => [name, others, body, message] as const),
    ),
  )('%s, among %i other entries', (_name, others, body, message) => {
    const entries = [
      entry({ id: 'match', body: `<p>${body}</p>`, createdAt: hoursAgo(24 * 20) }),
      ...Array.from({ length: others }, (_unused, at) =>
        entry({ body: '<p>Nothing much.</p>', createdAt: hoursAgo(at + 1) }),
      ),
    ];
    const [first] = chat(entries, { message }).context;
    expect(first).toMatchObject({ entryId: 'match', selectionReason: 'relevant' });
  });
});
