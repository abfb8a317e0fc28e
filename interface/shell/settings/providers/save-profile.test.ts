import { describe, expect, it, vi } from 'vitest';
import type {
  CloudProviderProfile,
  ConnectionTestResult,
  LocalProviderProfile,
  ResolvedProvider,
} from '../../../ai';
import { cloudFormAtOpening, type CloudFormState } from './cloud-form';
import { testAndSaveCloud, testAndSaveLocal, type CloudSaveDeps } from './save-profile';

const secret = 'sk-live-0123456789abcdef';
const passed = (
  message = 'Connected in 12 ms. No journal text was sent.',
): ConnectionTestResult => ({
  ok: true,
  providerLabel: 'x',
  checkedAt: '2026-03-10T12:00:00.000Z',
  latencyMs: 12,
  message,
});
const failed: ConnectionTestResult = {
  ...passed(),
  ok: false,
  message: 'The provider rejected this key. Update the saved key in Settings and try again.',
};

/** A preferences record and a key store that the save works on, and what it tested. */
function cloudWorld(answer: ConnectionTestResult | Error, saveFails = false) {
  const profiles: CloudProviderProfile[] = [];
  const keys = new Map<string, string>();
  const tested: ResolvedProvider[] = [];
  const deps: CloudSaveDeps = {
    addCloudProvider: (input) => {
      const profile = { id: `c${profiles.length + 1}`, ...input };
      profiles.push(profile);
      return profile;
    },
    updateCloudProvider: (id, change) => {
      const at = profiles.findIndex((profile) => profile.id === id);
      profiles[at] = { ...profiles[at]!, ...change };
    },
    removeCloudProvider: (id) => {
      profiles.splice(
        profiles.findIndex((profile) => profile.id === id),
        1,
      );
    },
    saveKey: async (id, key) => {
      if (saveFails) throw new Error(`Cloud API keys can only be saved in the Quenby desktop app.`);
      keys.set(id, key.trim());
    },
    forgetKey: async (id) => {
      keys.delete(id);
    },
    test: async (provider) => {
      tested.push(provider);
      if (answer instanceof Error) throw answer;
      return answer;
    },
  };
  return { profiles, keys, tested, deps };
}

const typed = (fields: Partial<CloudFormState>): CloudFormState => ({
  ...cloudFormAtOpening(null),
  ...fields,
});

describe('cloud "Test and save"', () => {
  it('adds the profile, keeps the key in the key store and tests the new profile', async () => {
    const world = cloudWorld(passed());
    const outcome = await testAndSaveCloud(
      typed({ key: ` ${secret} `, nickname: 'Home' }),
      null,
      world.deps,
    );
    expect(outcome.status).toBe('saved');
    expect(world.profiles).toEqual([
      { id: 'c1', vendor: 'openai', keyMasked: 'sk-…cdef', model: 'gpt-5.4-mini', label: 'Home' },
    ]);
    expect(world.keys.get('c1')).toBe(secret);
    expect(world.tested[0]!.entry).toMatchObject({ id: 'c1', vendor: 'openai' });
    expect(JSON.stringify(world.profiles)).not.toContain(secret);
  });

  it.each([
    ['the test fails', failed, false, 'failed'],
    ['the test throws', new Error('boom'), false, 'error'],
    ['the key cannot be saved', passed(), true, 'error'],
  ] as const)(
    'takes a new profile and its key away again when %s',
    async (_case, answer, saveFails, status) => {
      const world = cloudWorld(answer, saveFails);
      const outcome = await testAndSaveCloud(typed({ key: secret }), null, world.deps);
      expect(outcome.status).toBe(status);
      if (outcome.status === 'error') {
        expect(outcome.message).toBe('Quenby could not save that key yet. Check it and try again.');
      }
      if (outcome.status === 'failed') expect(outcome.result).toBe(failed);
      expect(world.profiles).toEqual([]);
      expect(world.keys.size).toBe(0);
    },
  );

  it('keeps an edited profile as it was when the test fails, but keeps its new key', async () => {
    const world = cloudWorld(failed);
    const saved = {
      id: 'c9',
      vendor: 'openai',
      keyMasked: 'sk-…0000',
      model: 'gpt-5.5',
      label: 'Work',
    };
    world.profiles.push(saved);
    const form = { ...cloudFormAtOpening(saved), key: secret, nickname: 'Renamed' };
    const outcome = await testAndSaveCloud(form, saved, world.deps);
    expect(outcome.status).toBe('failed');
    expect(world.profiles).toEqual([saved]);
    expect(world.keys.get('c9')).toBe(secret);
    // The test ran with what the form says, under the profile's own id.
    expect(world.tested[0]!.entry).toMatchObject({
      id: 'c9',
      label: 'Renamed',
      keyMasked: 'sk-…cdef',
    });
  });

  it.each([
    ['without a key keeps its mask', '', 'sk-…0000'],
    ['with a 5-character key shows five bullets', 'abcde', '•••••'],
  ])('an edit that passes %s', async (_case, key, mask) => {
    const world = cloudWorld(passed());
    const saved = {
      id: 'c9',
      vendor: 'openai',
      keyMasked: 'sk-…0000',
      model: 'gpt-5.5',
      label: 'Work',
    };
    world.profiles.push(saved);
    const form = {
      ...cloudFormAtOpening(saved),
      key,
      vendor: 'groq' as const,
      choice: 'llama-3.1-8b-instant',
    };
    const outcome = await testAndSaveCloud(form, saved, world.deps);
    expect(outcome.status).toBe('saved');
    expect(world.profiles).toEqual([
      { id: 'c9', vendor: 'groq', keyMasked: mask, model: 'llama-3.1-8b-instant', label: 'Work' },
    ]);
    expect(world.keys.has('c9')).toBe(key !== '');
  });
});

describe('local "Test and save"', () => {
  const profile: LocalProviderProfile = {
    id: 'l1',
    kind: 'ollama',
    model: 'phi3:mini',
    label: 'Mine',
  };

  it.each([
    ['adds a new profile on a pass', null, passed(), 1],
    ['stores nothing when the check fails', null, failed, 0],
    ['updates the edited profile on a pass', profile, passed(), 0],
  ] as const)('%s', async (_case, editing, result, added) => {
    const addLocalProvider = vi.fn((input: { model: string; label: string }) => ({
      id: 'l2',
      kind: 'ollama' as const,
      ...input,
    }));
    const updateLocalProvider = vi.fn();
    const test = vi.fn(async () => result);
    const outcome = await testAndSaveLocal({ model: ' mistral:7b ', nickname: '' }, editing, {
      addLocalProvider,
      updateLocalProvider,
      test,
    });
    expect(test).toHaveBeenCalledWith({
      kind: 'local',
      entry: {
        id: editing?.id ?? 'local-draft',
        kind: 'ollama',
        model: 'mistral:7b',
        label: 'Ollama · mistral:7b',
      },
    });
    expect(addLocalProvider).toHaveBeenCalledTimes(added);
    expect(updateLocalProvider).toHaveBeenCalledTimes(editing && result.ok ? 1 : 0);
    expect(outcome.saved === null).toBe(!result.ok);
  });
});
