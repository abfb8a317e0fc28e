import { describe, expect, it } from 'vitest';
import { entry } from '../../journal/testing/fixtures';
import { approvedRequestText } from '../context';
import { buildNudgeDraft, currentDraftContextEntry, type NudgeDraftInput } from './nudge-draft';
import { shapeNudgeReply } from './shape-reply';

const now = new Date('2026-03-10T12:00:00.000Z');
const daysAgo = (days: number) => new Date(now.getTime() - days * 86_400_000).toISOString();
const writing = (title: string, body: string) => ({ title, body, date: new Date(now) });
const lastLine = (prompt: string) => prompt.split('\n').at(-1);

function nudge(fields: Partial<NudgeDraftInput>) {
  return buildNudgeDraft({
    draft: writing('', ''),
    scope: 'themes',
    trigger: 'manual',
    entries: [],
    providerKind: 'local',
    providerLabel: 'Ollama · llama3.2:3b',
    now,
    ...fields,
  });
}

describe('nudge draft', () => {
  it('sends a cloud themes nudge with no journal text at all, after consent', () => {
    const entries = [entry({ body: '<p>The harbour at dawn</p>', createdAt: daysAgo(1) })];
    const draft = nudge({ providerKind: 'cloud', providerLabel: 'OpenAI', entries });
    expect(draft.status).toBe('needs-cloud-confirmation');
    expect(draft.mode).toBe('cloudWithConfirmation');
    expect(draft.featureId).toBe('nudges');
    expect(draft.contextBudget).toMatchObject({ eligibleCount: 0, includedCount: 0 });
    const text = approvedRequestText(draft);
    expect(text.endsWith('Context:\nNo journal context included.')).toBe(true);
    expect(text).not.toContain('harbour');
    expect(lastLine(draft.prompt)).toBe(
      'No journal text is included for this cloud nudge; offer a broad starting point.',
    );
  });

  it('asks a broad question for an empty draft, and a cloud provider still asks first', () => {
    const draft = nudge({ scope: 'excerpts', providerKind: 'cloud', trigger: 'auto' });
    expect(draft.context).toEqual([]);
    expect(draft.status).toBe('needs-cloud-confirmation');
    expect(draft.prompt.split('\n')).toEqual([
      'You are Tamsel, a gentle reflection companion inside a private journal app.',
      'Write exactly one short pre-writing nudge: one sentence, or one gentle question.',
      'Do not diagnose, score, judge, or tell the user what their writing means.',
      'Do not summarize the user. Do not claim you detected a mood or pattern.',
      "Use tentative language, such as 'you might want to' or 'does this feel worth writing about?'",
      'The nudge should feel like an optional doorway into writing, not advice.',
      'Trigger: auto.',
      'Nudge scope: excerpts.',
      'No current draft text is included yet; offer a broad starting point.',
    ]);
  });

  it('sends one excerpt of the current draft, at most 900 characters, and no other entry', () => {
    const long = 'word '.repeat(400).trim();
    const draft = nudge({
      scope: 'excerpts',
      draft: writing('  Morning  ', `<p>${long}</p>`),
      entries: [entry({ title: 'Elsewhere', body: '<p>other words</p>', createdAt: daysAgo(1) })],
    });
    expect(lastLine(draft.prompt)).toBe('Use only the approved current draft excerpt as context.');
    expect(draft.context).toHaveLength(1);
    const item = draft.context[0]!;
    expect(item).toMatchObject({ entryId: 'current-draft', title: 'Morning', truncated: true });
    expect(item.text.length).toBeLessThanOrEqual(906);
    expect(approvedRequestText(draft)).not.toContain('other words');
  });

  it('gives a local themes nudge the 6 newest entries, minus private, locked and excluded ones', () => {
    const entries = Array.from({ length: 10 }, (_, index) =>
      entry({
        title: `Day ${index}`,
        body: `<p>${`ordinary${index} `.repeat(200)}</p>`,
        createdAt: daysAgo(index),
      }),
    );
    entries[0] = { ...entries[0]!, private: true, body: '<p>secretword</p>' };
    entries[2] = { ...entries[2]!, locked: true, body: '<p>lockedword</p>' };
    entries[4] = { ...entries[4]!, excludedFromAi: true, body: '<p>hiddenword</p>' };
    const draft = nudge({ entries });
    expect(draft.contextBudget.candidateCount).toBe(6);
    expect(draft.excludedContext.map((item) => item.reason)).toEqual([
      'private',
      'locked',
      'excluded',
    ]);
    expect(draft.context.map((item) => item.title).sort()).toEqual(['Day 1', 'Day 3', 'Day 5']);
    expect(draft.context.every((item) => item.text.length <= 706)).toBe(true);
    const text = approvedRequestText(draft);
    for (const word of ['secretword', 'lockedword', 'hiddenword', 'ordinary6', 'ordinary9']) {
      expect(text).not.toContain(word);
    }
    expect(lastLine(draft.prompt)).toBe(
      'Use recent approved entries only for broad themes. Do not quote or name specifics.',
    );
  });

  it.each([
    ['title and body', 'A walk', '<p>The river</p>', 'A walk', 'A walk\n\nThe river'],
    ['body only', '  ', '<p>The river</p>', 'Current draft', 'The river'],
    [
      'a picture',
      '',
      '<p><img src="data:image/png;base64,AA"></p>',
      'Current draft',
      '[Image included, not readable as text]',
    ],
  ])('makes the current draft a context entry: %s', (_case, title, body, wantTitle, wantBody) => {
    expect(currentDraftContextEntry(writing(title, body))).toMatchObject({
      id: 'current-draft',
      title: wantTitle,
      body: wantBody,
      createdAt: now.toISOString(),
      private: false,
    });
  });

  it('makes no context entry of a draft with neither title nor text', () => {
    expect(currentDraftContextEntry(writing(' ', '<p> </p>'))).toBeNull();
  });
});

describe('shaping the reply', () => {
  it.each([
    ['\u201CWhat felt quiet today?\u201D\n\nA second thought.', 'What felt quiet today?'],
    ['"Maybe start with the light."', 'Maybe start with the light.'],
    ['\n\n\n  One line\nstill one paragraph  \r\n\r\nTwo', 'One line\nstill one paragraph'],
    ['""Twice quoted""', '"Twice quoted"'],
    ['No quotes at all', 'No quotes at all'],
    ['\n\n\n', ''],
  ])('%j becomes %j', (reply, nudgeText) => {
    expect(shapeNudgeReply(reply)).toBe(nudgeText);
  });
});
