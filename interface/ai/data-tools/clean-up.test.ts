// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { readStoredText, storageKeys } from '../../foundation';
import { removeShell } from '../../foundation/testing/fake-host';
import { builtInJournals } from '../../journal/built-in-journals';
import { normaliseAiPrefs } from '../prefs/ai-prefs-normalise';
import {
  clearAiHistoryConfirmed,
  clearAiRequestHistory,
  clearChatSessions,
  clearDrafts,
  deleteLocalData,
  deleteLocalDataConfirmed,
  forgetCloudKeys,
  removeProviderProfiles,
  storageSummary,
  storedItemsInventory,
} from './index';
import { openVault, richWorkspace, settle, storeWorkspace, vaultValues } from './testing/workspace';

afterEach(() => removeShell());

const removals = (host: Awaited<ReturnType<typeof openVault>>) =>
  host.calls
    .filter((call) => call.command === 'quenby_remove_cloud_provider_secret')
    .map((call) => call.args.providerId);

async function richVault() {
  const host = await openVault();
  await storeWorkspace({
    ...richWorkspace(),
    [storageKeys.aiCloudProviderSecrets]: { 'p-old': 'legacy' },
  });
  return host;
}

describe('what is stored', () => {
  it('counts every kind of record', async () => {
    await richVault();
    expect(storageSummary()).toEqual({
      journalCount: 3,
      entryCount: 3,
      privateEntryCount: 1,
      lockedEntryCount: 1,
      aiExcludedEntryCount: 2,
      aiRequestCount: 1,
      aiChatSessionCount: 1,
      entryDraftCount: 1,
      localProviderCount: 1,
      cloudProviderCount: 2,
      hasCloudKeyMaterial: true,
    });
  });

  it('lists the items behind each count', async () => {
    await richVault();
    const locale = 'en-US';
    const inventory = storedItemsInventory({ locale });
    expect(inventory.entries).toEqual([
      {
        id: 'e-harbour',
        title: 'Harbour walk',
        meta: `${new Date('2026-03-09T18:30:00.000Z').toLocaleDateString(locale, { month: 'short', day: 'numeric', year: 'numeric' })} · March`,
        description: 'Dusk\nThe lanterns came on one by one — “quietly”.\n[Image: Harbour at dusk]',
      },
      expect.objectContaining({
        id: 'e-letter',
        title: 'Dear June',
        description: 'Private & kept.',
      }),
      // The journal is gone, and the title was empty.
      expect.objectContaining({
        id: 'e-plain',
        title: 'Untitled entry',
        meta: expect.stringMatching(/ · Journal$/),
      }),
    ]);
    expect(inventory.privateEntries.map((item) => item.id)).toEqual(['e-letter']);
    expect(inventory.aiExcludedEntries.map((item) => item.id)).toEqual(['e-letter', 'e-plain']);
    expect(inventory.journals.map((item) => [item.title, item.meta, item.description])).toEqual([
      ['Everyday', 'Default journal', 'The default home for anything you write.'],
      ['Letters', 'By topic · family', ''],
      ['March', 'By month · March 2026', 'A month away.'],
    ]);
    expect(inventory.aiRequests).toEqual([
      {
        id: 'r-1',
        title: 'AI Chat',
        meta: 'OpenAI · Mar 8, 2026',
        description: 'Shared: 2 approved context items · about 412 tokens.',
      },
    ]);
    expect(inventory.chatSessions).toEqual([
      {
        id: 'chat-1',
        title: 'How was the week?',
        meta: '2 messages · 1 request · OpenAI',
        description: 'Updated Mar 8, 2026. Estimated usage: 1,234 tokens.',
      },
    ]);
    expect(inventory.entryDrafts).toEqual([
      {
        id: 'draft-1',
        title: 'Half a thought',
        meta: 'Updated Mar 10, 2026',
        description: 'Before the rain',
      },
    ]);
    expect(inventory.providers.map((item) => [item.title, item.meta])).toEqual([
      ['Home model', 'Local · Ollama · llama3.2'],
      ['OpenAI', 'Cloud · openai · gpt-5.4-mini'],
      ['Anthropic', 'Cloud · anthropic'],
    ]);
    expect(storedItemsInventory({ limit: 1 }).entries.map((item) => item.id)).toEqual([
      'e-harbour',
    ]);
  });
});

describe('clean-up', () => {
  it('clears the request log and the saved chats, and nothing else', async () => {
    const host = await richVault();
    const before = vaultValues(host);
    clearAiRequestHistory();
    clearChatSessions();
    await settle();
    const after = vaultValues(host);
    expect(after[storageKeys.aiPrefs]).toEqual({
      ...(before[storageKeys.aiPrefs] as object),
      requests: [],
    });
    expect(after[storageKeys.aiChatSessions]).toEqual([]);
    delete before[storageKeys.aiPrefs];
    delete before[storageKeys.aiChatSessions];
    expect(after).toMatchObject(before);
  });

  it('clears no history where no preferences are stored', async () => {
    const host = await openVault();
    clearAiRequestHistory();
    await settle();
    expect(host.vault.has(storageKeys.aiPrefs)).toBe(false);
  });

  it('forgets every cloud key before clearing the key records, or nothing when one fails', async () => {
    const host = await richVault();
    host.failures.set(
      'quenby_remove_cloud_provider_secret',
      'Quenby could not reach the keychain.',
    );
    await expect(forgetCloudKeys()).rejects.toThrow(
      'Quenby could not reach the keychain. Nothing was changed.',
    );
    await settle();
    expect(readStoredText(storageKeys.aiCloudProviderSecretPresence)).toBe('{"p-cloud":true}');

    host.failures.clear();
    host.calls.length = 0;
    const summary = await forgetCloudKeys();
    expect(removals(host)).toEqual(['p-cloud', 'p-claude']);
    expect(readStoredText(storageKeys.aiCloudProviderSecretPresence)).toBeNull();
    expect(summary).toMatchObject({ hasCloudKeyMaterial: false, cloudProviderCount: 2 });
  });

  it('removes provider profiles, disconnects the helpers and keeps earlier setups from returning', async () => {
    const host = await openVault();
    await storeWorkspace({
      [storageKeys.aiPrefs]: {
        ...(richWorkspace()[storageKeys.aiPrefs] as object),
        local: { kind: 'ollama', model: 'mistral' },
        cloud: { vendor: 'groq', keyMasked: 'gsk…abcd' },
      },
      [storageKeys.aiCloudProviderSecretPresence]: { 'p-cloud': true },
    });
    const summary = await removeProviderProfiles();
    await settle();
    expect(removals(host)).toEqual(['p-cloud', 'p-claude']);
    const stored = JSON.parse(host.vault.get(storageKeys.aiPrefs)!) as Record<string, unknown>;
    expect(stored).toMatchObject({
      localProviders: [],
      cloudProviders: [],
      helpers: { nudges: { enabled: false, provider: 'cloud', scope: 'excerpts' } },
      chat: { customPrompt: 'Be brief.' },
      futureMember: { kept: true },
    });
    expect(stored).not.toHaveProperty('local');
    expect(stored).not.toHaveProperty('cloud');
    expect(stored.helpers).not.toHaveProperty('nudges.providerId');
    // Read again, as the store does, no profile comes back.
    const reread = normaliseAiPrefs(stored);
    expect([reread.localProviders, reread.cloudProviders]).toEqual([[], []]);
    expect(host.vault.has(storageKeys.aiCloudProviderSecretPresence)).toBe(false);
    expect(summary).toMatchObject({ localProviderCount: 0, cloudProviderCount: 0 });
  });

  it('deletes the local data but keeps preferences, leaving an empty journal without samples', async () => {
    const host = await richVault();
    deleteLocalData();
    await settle();
    expect(vaultValues(host)).toEqual({
      [storageKeys.journals]: builtInJournals(),
      [storageKeys.entries]: [],
      [storageKeys.profile]: { name: 'Harbour House', updatedAt: '2026-03-01T00:00:00.000Z' },
      [storageKeys.editorAppearance]: { typeface: 'serif', size: 'large', alignment: 'left' },
      [storageKeys.tamselStyle]: { color: 'moss', eyes: 'sleepy' },
      [storageKeys.theme]: 'dark',
    });
    expect(storageSummary()).toMatchObject({ entryCount: 0, journalCount: 2, aiRequestCount: 0 });
  });
});

describe('a clean-up the vault refuses', () => {
  const refusal = 'Quenby could not save that local vault value.';
  it.each([
    {
      name: 'clear AI history, chats refused',
      run: () => clearAiHistoryConfirmed(),
      refuse: [storageKeys.aiChatSessions],
      said: `${refusal} Only the AI request records were removed.`,
    },
    {
      name: 'clear drafts',
      run: () => clearDrafts(),
      refuse: [storageKeys.entryDrafts],
      said: `${refusal} Nothing was changed.`,
    },
    {
      name: 'remove providers',
      run: () => removeProviderProfiles(),
      refuse: [storageKeys.aiPrefs, storageKeys.aiCloudProviderSecretPresence],
      // The key store forgot the keys before the vault refused.
      said: `${refusal} Only the saved cloud keys were removed.`,
    },
    {
      name: 'delete local data',
      run: () => deleteLocalDataConfirmed(),
      refuse: [storageKeys.entries],
      said: `${refusal} Only the AI settings and provider profiles, the saved chats, the drafts and the records of saved keys were removed.`,
    },
  ])('$name: no success, and the refused values are still there', async ({ run, refuse, said }) => {
    const host = await richVault();
    const before = new Map(host.vault);
    host.failWhen = (command, args) =>
      (refuse as readonly string[]).includes(String(args.key)) && command.endsWith('_storage_value')
        ? refusal
        : undefined;
    await expect(run()).rejects.toThrow(said);
    for (const key of refuse) {
      expect(host.vault.get(key)).toBe(before.get(key));
      expect(readStoredText(key)).toBe(before.get(key));
    }
  });

  it('gives up after the time limit when the vault does not answer', async () => {
    const host = await richVault();
    host.hold = true;
    await expect(clearDrafts(20)).rejects.toThrow(
      'Quenby did not hear back from the local vault in time. Nothing was changed.',
    );
  });
});
