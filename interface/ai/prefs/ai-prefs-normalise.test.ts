import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { normaliseAiPrefs } from './ai-prefs-normalise';
import { defaultAiPrefs, defaultChatSettings } from './ai-prefs-record';

const local = (id: string, extra: object = {}) => ({
  id,
  kind: 'ollama',
  model: 'llama3',
  label: id,
  ...extra,
});
const cloud = (id: string, vendor = 'openai') => ({ id, vendor, keyMasked: 'sk-…abcd', label: id });

describe('normaliseAiPrefs', () => {
  it.each([null, undefined, 'text', 42, [{ setupCompleted: true }]])(
    'reads %j as the defaults',
    (stored) => {
      expect(normaliseAiPrefs(stored)).toEqual(defaultAiPrefs());
    },
  );

  it('turns on cloud nudges from the legacy feature switch and keeps that member', () => {
    const prefs = normaliseAiPrefs({ features: { nudges: 'cloud' } });
    expect(prefs.helpers.nudges).toEqual({
      enabled: true,
      provider: 'cloud',
      scope: 'themes',
      trigger: 'manual',
    });
    expect(prefs.chat).toEqual(defaultChatSettings());
    expect(JSON.parse(JSON.stringify(prefs)).features).toEqual({ nudges: 'cloud' });
  });

  it.each([
    ['local', { enabled: true, provider: 'local' }],
    ['ask', { enabled: true, provider: 'cloud' }],
    ['off', { enabled: false, provider: 'local' }],
    [true, { enabled: false, provider: 'local' }],
  ])('maps the legacy nudge switch %j', (legacy, expected) => {
    expect(normaliseAiPrefs({ features: { nudges: legacy } }).helpers.nudges).toEqual({
      ...expected,
      scope: 'themes',
      trigger: 'manual',
    });
  });

  it('prefers stored helper settings to the legacy switch, repairing bad members', () => {
    const prefs = normaliseAiPrefs({
      features: { nudges: 'cloud' },
      helpers: { nudges: { enabled: false, provider: 'cloud', scope: 'all', trigger: 'auto' } },
    });
    expect(prefs.helpers.nudges).toEqual({
      enabled: false,
      provider: 'cloud',
      scope: 'themes',
      trigger: 'auto',
    });
    // Without a boolean `enabled` the stored helper does not count.
    expect(
      normaliseAiPrefs({ helpers: { nudges: { enabled: 'yes' } }, features: { nudges: 'local' } })
        .helpers.nudges.enabled,
    ).toBe(true);
  });

  it.each([
    ['wholeJournal', 'relevant'],
    ['recentEntries', 'last7Days'],
    ['dateRange', 'dateRange'],
    ['everything', 'last30Days'],
    ['constructor', 'last30Days'],
    [7, 'last30Days'],
  ])('reads a chat scope of %j as %s', (stored, expected) => {
    expect(normaliseAiPrefs({ chat: { defaultScope: stored } }).chat.defaultScope).toBe(expected);
  });

  it.each([
    [0, 100000],
    [-5, 100000],
    ['100', 100000],
    [null, 100000],
    [2.5, 2.5],
    [5000, 5000],
  ])('reads a monthly limit of %j as %j', (stored, expected) => {
    expect(normaliseAiPrefs({ chat: { monthlyTokenLimit: stored } }).chat.monthlyTokenLimit).toBe(
      expected,
    );
  });

  it('repairs the other chat settings one by one', () => {
    expect(
      normaliseAiPrefs({
        chat: { promptPresetId: 'poetry', customPrompt: 3, cloudConsentMode: 'never' },
      }).chat,
    ).toEqual(defaultChatSettings());
    const kept = {
      promptPresetId: 'custom',
      customPrompt: ' be brief ',
      cloudConsentMode: 'everyMessage',
    };
    expect(normaliseAiPrefs({ chat: kept }).chat).toMatchObject(kept);
  });

  it('keeps only local profiles of the local kind, repairing ids and labels', () => {
    const prefs = normaliseAiPrefs({
      localProviders: [
        { id: 'lm', kind: 'lmstudio', model: 'x', label: 'Other' },
        { id: 'a', kind: 'ollama', model: 'mistral', label: '   ' },
        { kind: 'ollama', model: '', label: ' Mine ' },
        'ollama',
      ],
    });
    expect(prefs.localProviders).toEqual([
      { id: 'a', kind: 'ollama', model: 'mistral', label: 'Ollama · mistral' },
      { id: expect.any(String), kind: 'ollama', model: '', label: 'Mine' },
    ]);
    expect(prefs.localProviders[1]!.id).not.toBe('');
    expect(
      normaliseAiPrefs({ localProviders: [local('x', { kind: 'other' })] }).localProviders,
    ).toEqual([]);
  });

  it('makes one profile from each legacy provider member only when its list is empty', () => {
    const legacy = {
      local: { kind: 'ollama', model: 'phi3' },
      cloud: { vendor: 'anthropic', keyMasked: 'sk-…wxyz' },
    };
    const made = normaliseAiPrefs(legacy);
    expect(made.localProviders).toEqual([
      { id: expect.any(String), kind: 'ollama', model: 'phi3', label: 'Ollama · phi3' },
    ]);
    expect(made.cloudProviders).toEqual([
      { id: expect.any(String), vendor: 'anthropic', keyMasked: 'sk-…wxyz', label: 'Anthropic' },
    ]);
    const kept = normaliseAiPrefs({
      ...legacy,
      localProviders: [local('l')],
      cloudProviders: [cloud('c')],
    });
    expect(kept.localProviders.map((profile) => profile.id)).toEqual(['l']);
    expect(kept.cloudProviders.map((profile) => profile.id)).toEqual(['c']);
    expect(normaliseAiPrefs({ local: { kind: 'lmstudio' } }).localProviders).toEqual([]);
  });

  it('keeps a cloud profile of an unknown vendor exactly as stored', () => {
    const future = {
      id: 'f',
      vendor: 'cohere',
      keyMasked: 'co-…1234',
      label: 'Cohere',
      region: 'eu',
    };
    const prefs = normaliseAiPrefs({ cloudProviders: [future, null, 'x'] });
    expect(prefs.cloudProviders).toEqual([future]);
  });

  it.each([
    ['a dangling id', { provider: 'local', providerId: 'gone' }, 'l1'],
    ['no id', { provider: 'cloud' }, 'c1'],
    ['a profile of the other kind', { provider: 'cloud', providerId: 'l2' }, 'c1'],
    ['a valid id', { provider: 'local', providerId: 'l2' }, 'l2'],
  ])('points nudges with %s at a profile of their kind', (_, helper, expected) => {
    const prefs = normaliseAiPrefs({
      helpers: { nudges: { enabled: true, ...helper } },
      localProviders: [local('l1'), local('l2')],
      cloudProviders: [cloud('c1')],
    });
    expect(prefs.helpers.nudges.providerId).toBe(expected);
  });

  it('leaves nudges without a provider id when their kind has no profile', () => {
    const prefs = normaliseAiPrefs({
      helpers: { nudges: { enabled: true, provider: 'cloud', providerId: 'gone' } },
      localProviders: [local('l1')],
    });
    expect(prefs.helpers.nudges).not.toHaveProperty('providerId');
  });

  it('keeps log records of the two features and every member it does not know', () => {
    const chat = { id: 'r1', featureId: 'chat', timestamp: 1 };
    const nudge = { id: 'r2', featureId: 'nudges', timestamp: 2 };
    const prefs = normaliseAiPrefs({
      requests: [chat, { id: 'r3', featureId: 'browser' }, nudge, null],
      theme: { accent: 'moss' },
      setupCompleted: 'yes',
    });
    expect(prefs.requests).toEqual([chat, nudge]);
    expect(prefs.theme).toEqual({ accent: 'moss' });
    expect(prefs.setupCompleted).toBe(false);
  });

  // Whatever was stored, a second load of the written record changes nothing more.
  it('is settled after one load', () => {
    const member = fc.oneof(fc.constant(undefined), fc.jsonValue());
    const stored = fc.record(
      {
        helpers: fc.oneof(
          member,
          fc.record({
            nudges: fc.record({
              enabled: fc.oneof(fc.boolean(), member),
              provider: fc.constantFrom('local', 'cloud', 'elsewhere'),
              providerId: fc.constantFrom('l1', 'c1', 'gone', undefined),
              scope: fc.constantFrom('themes', 'excerpts', 'all'),
              trigger: fc.constantFrom('manual', 'auto', 7),
            }),
          }),
        ),
        features: fc.oneof(
          member,
          fc.record({ nudges: fc.constantFrom('local', 'cloud', 'ask', 'x') }),
        ),
        chat: fc.oneof(
          member,
          fc.dictionary(
            fc.constantFrom('defaultScope', 'monthlyTokenLimit', 'customPrompt'),
            member,
          ),
        ),
        localProviders: fc.oneof(member, fc.array(fc.oneof(member, fc.constant(local('l1'))))),
        cloudProviders: fc.oneof(member, fc.array(fc.oneof(member, fc.constant(cloud('c1'))))),
        local: fc.oneof(member, fc.constant({ kind: 'ollama', model: 'm' })),
        cloud: fc.oneof(member, fc.constant({ vendor: 'groq', keyMasked: '•••' })),
        requests: fc.oneof(
          member,
          fc.array(
            fc.record({ id: fc.string(), featureId: fc.constantFrom('chat', 'nudges', 'x') }),
          ),
        ),
        extra: member,
      },
      { requiredKeys: [] },
    );
    fc.assert(
      fc.property(stored, (value) => {
        const once = JSON.parse(JSON.stringify(normaliseAiPrefs(value))) as unknown;
        expect(normaliseAiPrefs(once)).toEqual(once);
      }),
    );
  });
});
