import { describe, expect, it } from 'vitest';
import { isMeaningfulDraft, putDraft, withoutDraft } from './drafts';
import { normaliseDraft } from './normalise';

const empty = { title: '', body: '', moodIds: [], topicIds: [] };

describe('isMeaningfulDraft', () => {
  it.each([
    ['nothing', empty, false],
    ['a blank title and an empty paragraph', { ...empty, title: '  ', body: '<p></p>' }, false],
    ['a title', { ...empty, title: 'x' }, true],
    ['body text', { ...empty, body: '<p>x</p>' }, true],
    ['only an image', { ...empty, body: '<img src="data:image/jpeg;base64,AA">' }, true],
    ['a mood', { ...empty, moodIds: ['calm'] }, true],
    ['a topic', { ...empty, topicIds: ['work'] }, true],
    ['a chosen journal', { ...empty, journalId: 'j-1' }, true],
  ])('%s → %s', (_, draft, expected) => {
    expect(isMeaningfulDraft(draft)).toBe(expected);
  });
});

describe('putDraft', () => {
  const earlier = new Date('2026-03-09T08:00:00.000Z');
  const later = new Date('2026-03-09T09:00:00.000Z');

  it('starts a new draft, then updates it in place and moves it first', () => {
    const other = normaliseDraft({ id: 'draft-other', updatedAt: '2026-03-09T08:30:00Z' });
    const first = putDraft([other], { title: 'Hi', journalId: 'j-1' }, undefined, earlier);
    expect(first.draft).toMatchObject({
      title: 'Hi',
      journalId: 'j-1',
      createdAt: earlier.toISOString(),
      updatedAt: earlier.toISOString(),
    });
    expect(first.draft.id).toMatch(/^draft-.+/);
    const stored = [other, first.draft];
    const second = putDraft(
      stored,
      { title: 'Hi there', journalId: undefined },
      first.draft.id,
      later,
    );
    expect(second.draft).toMatchObject({
      id: first.draft.id,
      title: 'Hi there',
      createdAt: earlier.toISOString(),
      updatedAt: later.toISOString(),
    });
    expect('journalId' in second.draft).toBe(false);
    expect(second.drafts.map((draft) => draft.id)).toEqual([first.draft.id, 'draft-other']);
    expect(withoutDraft(second.drafts, first.draft.id).map((draft) => draft.id)).toEqual([
      'draft-other',
    ]);
  });

  it('keeps an unknown id given by the screen', () => {
    expect(putDraft([], { title: 'x' }, 'draft-mine', later).draft.id).toBe('draft-mine');
  });
});
