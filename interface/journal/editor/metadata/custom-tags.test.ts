import { describe, expect, it } from 'vitest';
import { customMoodColor } from '../../vocabulary';
import {
  customMoodsFor,
  customTopicsFor,
  matchingTopics,
  newCustomMood,
  newCustomTopic,
  allTopics,
} from './custom-tags';

const longWalks = { id: 'long-walks', label: 'Long walks', color: customMoodColor };

describe('custom moods and topics', () => {
  it.each([
    ['Calm!', [], null],
    ['  calm ', [], null],
    ['!!!', [], null],
    ['   ', [], null],
    ['Long walks', [longWalks], null],
    ['LONG  WALKS?', [longWalks], null],
    ['  Long walks ', [], longWalks],
    ['Café crème', [], { id: 'caf-cr-me', label: 'Café crème', color: customMoodColor }],
  ])('the mood typed as %j makes a new one only when its slug is new', (text, custom, made) => {
    expect(newCustomMood(text, custom)).toEqual(made);
  });

  it.each([
    ['Rest', [], null],
    ['work!', [], null],
    ['Side projects', [{ id: 'side-projects', label: 'Side projects' }], null],
    [' Side projects ', [], { id: 'side-projects', label: 'Side projects' }],
  ])('the topic typed as %j makes a new one only when its slug is new', (text, custom, made) => {
    expect(newCustomTopic(text, custom)).toEqual(made);
  });

  it('labels chosen ids outside the fixed lists from the id', () => {
    expect(customMoodsFor(['calm', 'long-walks', 'tired'])).toEqual([
      { id: 'long-walks', label: 'Long Walks', color: customMoodColor },
    ]);
    expect(customTopicsFor(['work', 'side--projects'])).toEqual([
      { id: 'side--projects', label: 'Side Projects' },
    ]);
  });

  it('filters topics by a case-insensitive part of the label', () => {
    const list = allTopics([{ id: 'reading', label: 'Reading' }]);
    expect(matchingTopics(list, 'RE').map((topic) => topic.id)).toEqual([
      'relationships',
      'creativity',
      'rest',
      'reading',
    ]);
    expect(matchingTopics(list, '  ')).toHaveLength(10);
    expect(matchingTopics(list, 'zzz')).toEqual([]);
  });
});
