import { describe, expect, it } from 'vitest';
import * as changes from './ai-prefs-changes';
import { normaliseAiPrefs } from './ai-prefs-normalise';
import { defaultAiPrefs, type AiPrefs } from './ai-prefs-record';

const withProfiles = (nudges: object): AiPrefs =>
  normaliseAiPrefs({
    helpers: { nudges: { enabled: true, ...nudges } },
    localProviders: [
      { id: 'l1', kind: 'ollama', model: '', label: 'One' },
      { id: 'l2', kind: 'ollama', model: 'phi3', label: 'Two' },
    ],
    cloudProviders: [{ id: 'c1', vendor: 'openai', keyMasked: '•••', label: 'OpenAI' }],
  });

describe('chat settings', () => {
  it.each([
    [2.6, 3],
    [2.4, 2],
    [0, 1],
    [-40, 1],
    [0.4, 1],
    [250000, 250000],
  ])('stores a monthly limit of %j as %j', (limit, stored) => {
    expect(changes.setChatMonthlyTokenLimit(defaultAiPrefs(), limit).chat.monthlyTokenLimit).toBe(
      stored,
    );
  });

  it.each([NaN, Infinity, -Infinity, '5000' as unknown as number])(
    'leaves the record as it was for a limit of %j',
    (limit) => {
      const prefs = defaultAiPrefs();
      expect(changes.setChatMonthlyTokenLimit(prefs, limit)).toBe(prefs);
    },
  );
});

describe('helpers', () => {
  it('switching the kind points the helper at the first profile of it, or at none', () => {
    const local = changes.setHelperProvider(withProfiles({ provider: 'cloud' }), 'nudges', 'local');
    expect(local.helpers.nudges).toMatchObject({ provider: 'local', providerId: 'l1' });
    const bare = changes.setHelperProvider(
      normaliseAiPrefs({ localProviders: [{ id: 'l1', kind: 'ollama', model: '', label: 'x' }] }),
      'nudges',
      'cloud',
    );
    expect(bare.helpers.nudges.provider).toBe('cloud');
    expect(bare.helpers.nudges).not.toHaveProperty('providerId');
  });
});

describe('profiles', () => {
  it('adding gives a helper of that kind without a profile the new one, and no other helper', () => {
    const empty = changes.setHelperProvider(defaultAiPrefs(), 'nudges', 'cloud');
    const { prefs: one, profile } = changes.addCloudProvider(empty, {
      vendor: 'anthropic',
      keyMasked: 'sk-…wxyz',
      model: '  ',
      label: ' ',
    });
    expect(profile).toEqual({
      id: expect.stringMatching(/^[A-Za-z0-9-]+$/),
      vendor: 'anthropic',
      keyMasked: 'sk-…wxyz',
      model: 'claude-haiku-4-5-20251001',
      label: 'Anthropic',
    });
    expect(one.helpers.nudges.providerId).toBe(profile.id);
    // A helper that already has a profile keeps it; one of the other kind is not touched.
    const { prefs: two } = changes.addCloudProvider(one, {
      vendor: 'groq',
      keyMasked: '•••',
      model: ' llama-3.3-70b-versatile ',
      label: ' Fast ',
    });
    expect(two.helpers.nudges.providerId).toBe(profile.id);
    expect(two.cloudProviders[1]).toMatchObject({
      model: 'llama-3.3-70b-versatile',
      label: 'Fast',
    });
    expect(
      changes.addLocalProvider(one, { model: 'phi3', label: '' }).prefs.helpers.nudges,
    ).toEqual(one.helpers.nudges);
  });

  it('adds a local profile with the default label when none is given', () => {
    const { prefs, profile } = changes.addLocalProvider(defaultAiPrefs(), {
      model: 'phi3',
      label: '  ',
    });
    expect(profile).toMatchObject({ kind: 'ollama', model: 'phi3', label: 'Ollama · phi3' });
    expect(prefs.localProviders).toEqual([profile]);
    expect(prefs.helpers.nudges.providerId).toBe(profile.id);
  });

  it.each([
    ['the profile nudges use', { provider: 'local', providerId: 'l1' }, 'l1', 'l2'],
    ['another profile', { provider: 'local', providerId: 'l2' }, 'l1', 'l2'],
    ['the only cloud profile', { provider: 'cloud', providerId: 'c1' }, 'c1', undefined],
  ])('removing %s re-points nudges only when needed', (_, nudges, removed, expected) => {
    const before = withProfiles(nudges);
    const after =
      nudges.provider === 'local'
        ? changes.removeLocalProvider(before, removed)
        : changes.removeCloudProvider(before, removed);
    expect(after.helpers.nudges.providerId).toBe(expected);
    expect([...after.localProviders, ...after.cloudProviders].map((p) => p.id)).not.toContain(
      removed,
    );
  });

  it('updates only the members a profile may change, never its id and never a key', () => {
    const prefs = withProfiles({});
    const change = {
      label: 'Work',
      keyMasked: 'sk-…9999',
      id: 'hijacked',
      apiKey: 'sk-live-secret',
      model: undefined,
    };
    const next = changes.updateCloudProvider(prefs, 'c1', change);
    expect(next.cloudProviders[0]).toEqual({
      id: 'c1',
      vendor: 'openai',
      keyMasked: 'sk-…9999',
      label: 'Work',
    });
    expect(JSON.stringify(next)).not.toContain('sk-live-secret');
    expect(changes.updateLocalProvider(prefs, 'l2', { model: 'qwen' }).localProviders[1]).toEqual({
      id: 'l2',
      kind: 'ollama',
      model: 'qwen',
      label: 'Two',
    });
    expect(changes.updateLocalProvider(prefs, 'nobody', { model: 'qwen' })).toBe(prefs);
  });
});

describe('request log', () => {
  const entry = {
    id: 'resp-1',
    featureId: 'chat' as const,
    timestamp: 1_700_000_000_000,
    provider: { kind: 'cloud' as const, label: 'OpenAI' },
    summary: 'Shared: 1 approved context item · about 30 tokens.',
    fullText: 'Prompt:\nhello',
    responseText: 'Hi there.',
  };

  it('puts new records first, samples before the rest, and removes or clears them', () => {
    let prefs = changes.addAiHistoryEntry(defaultAiPrefs(), entry);
    prefs = changes.addSampleRequests(prefs, 1_800_000_000_000);
    expect(prefs.requests.map((record) => record.featureId)).toEqual(['chat', 'nudges', 'chat']);
    expect(prefs.requests[2]!.id).toBe('resp-1');
    const sampleId = prefs.requests[0]!.id;
    expect(
      changes.removeRequest(prefs, sampleId).requests.map((record) => record.id),
    ).not.toContain(sampleId);
    expect(changes.removeRequest(prefs, 'missing')).toBe(prefs);
    expect(changes.clearRequests(prefs).requests).toEqual([]);
  });
});
