// A desktop world for the data tools' tests: the bridge over a fake host's in-memory vault, and
// a rich workspace to carry out and back.

import { buildBridge, storageKeys, workspaceWritesKey, writeStoredText } from '../../../foundation';
import { FakeHost, settle } from '../../../foundation/testing/fake-host';

export { settle };

/** Opens the storage layer over a fresh fake vault, as a desktop start does. */
export async function openVault(initial: Record<string, string> = {}): Promise<FakeHost> {
  // Each test's page load starts from empty local storage, as a fresh profile does.
  // eslint-disable-next-line no-restricted-globals
  localStorage.clear();
  const host = new FakeHost();
  for (const [key, text] of Object.entries(initial)) host.vault.set(key, text);
  host.install();
  await buildBridge();
  await settle();
  return host;
}

const picture = `data:image/jpeg;base64,${'/9j/4AAQSkZJRgABAQ'.repeat(40)}`;

/** Every stored value of a workspace that uses every feature, as the app would store it. */
export function richWorkspace(): Record<string, unknown> {
  return {
    [storageKeys.journals]: [
      {
        id: 'everyday',
        name: 'Everyday',
        color: 'oklch(0.75 0.02 250)',
        description: 'The default home for anything you write.',
        isDefault: true,
        autoRule: { kind: 'manual' },
        createdAt: '2026-01-01T00:00:00.000Z',
      },
      {
        id: 'j-letters',
        name: 'Letters',
        color: 'oklch(0.78 0.07 285)',
        autoRule: { kind: 'topic', topicId: 'family' },
        createdAt: '2026-02-01T09:00:00.000Z',
      },
      {
        id: 'j-march',
        name: 'March',
        color: 'oklch(0.78 0.06 55)',
        description: 'A month away.',
        autoRule: { kind: 'month', year: 2026, month: 2 },
        createdAt: '2026-03-01T09:00:00.000Z',
      },
    ],
    [storageKeys.entries]: [
      {
        id: 'e-harbour',
        date: '2026-03-09T18:30:00.000Z',
        title: 'Harbour walk',
        body: `<h2>Dusk</h2><p>The lanterns came on <strong>one by one</strong> — “quietly”.</p><img src="${picture}" alt="Harbour at dusk">`,
        moodIds: ['calm', 'long-walks'],
        topicIds: ['rest'],
        journalId: 'j-march',
        createdAt: '2026-03-09T18:40:00.000Z',
        updatedAt: '2026-03-10T07:00:00.000Z',
        private: false,
        locked: false,
        excludedFromAi: false,
      },
      {
        id: 'e-letter',
        date: '2026-02-14T10:00:00.000Z',
        title: 'Dear June',
        body: '<p>Private &amp; kept.</p>',
        moodIds: ['tender'],
        topicIds: ['family'],
        journalId: 'j-letters',
        createdAt: '2026-02-14T10:00:00.000Z',
        updatedAt: '2026-02-14T10:05:00.000Z',
        private: true,
        locked: true,
        excludedFromAi: true,
      },
      {
        id: 'e-plain',
        date: '2025-12-31T23:30:00.000Z',
        title: '',
        body: 'Plain text from an older version.\n\nTwo paragraphs. 日本語 and 🌊.',
        moodIds: [],
        topicIds: [],
        journalId: 'j-gone',
        createdAt: '2025-12-31T23:30:00.000Z',
        updatedAt: '2025-12-31T23:30:00.000Z',
        private: false,
        locked: false,
        excludedFromAi: true,
      },
    ],
    [storageKeys.entryDrafts]: [
      {
        id: 'draft-1',
        date: '2026-03-10T08:00:00.000Z',
        title: 'Half a thought',
        body: '<p>Before the rain</p>',
        moodIds: [],
        topicIds: ['work'],
        createdAt: '2026-03-10T08:00:00.000Z',
        updatedAt: '2026-03-10T08:02:00.000Z',
        private: false,
        locked: false,
        excludedFromAi: false,
      },
    ],
    [storageKeys.aiChatSessions]: [
      {
        id: 'chat-1',
        title: 'How was the week?',
        createdAt: '2026-03-08T20:00:00.000Z',
        updatedAt: '2026-03-08T20:05:00.000Z',
        scope: 'last7Days',
        provider: { kind: 'cloud', providerId: 'p-cloud', label: 'OpenAI' },
        styleLabel: 'Gentle',
        styleInstruction: 'Mostly listen first.',
        usage: { estimatedTokens: 1234, requestCount: 1 },
        messages: [
          {
            id: 'msg-1',
            role: 'user',
            text: 'How was the week?',
            createdAt: '2026-03-08T20:00:00.000Z',
          },
          {
            id: 'msg-2',
            role: 'assistant',
            text: 'Quieter.',
            createdAt: '2026-03-08T20:05:00.000Z',
          },
        ],
      },
    ],
    [storageKeys.aiPrefs]: {
      helpers: {
        nudges: {
          enabled: true,
          provider: 'cloud',
          providerId: 'p-cloud',
          scope: 'excerpts',
          trigger: 'auto',
        },
      },
      chat: {
        defaultScope: 'relevant',
        promptPresetId: 'custom',
        customPrompt: 'Be brief.',
        cloudConsentMode: 'everyMessage',
        monthlyTokenLimit: 5000,
      },
      localProviders: [{ id: 'p-local', kind: 'ollama', model: 'llama3.2', label: 'Home model' }],
      cloudProviders: [
        {
          id: 'p-cloud',
          vendor: 'openai',
          keyMasked: 'sk-…9xQz',
          model: 'gpt-5.4-mini',
          label: 'OpenAI',
        },
        { id: 'p-claude', vendor: 'anthropic', keyMasked: '', label: 'Anthropic' },
      ],
      requests: [
        {
          id: 'r-1',
          featureId: 'chat',
          timestamp: Date.parse('2026-03-08T20:05:00.000Z'),
          provider: { kind: 'cloud', label: 'OpenAI' },
          summary: 'Shared: 2 approved context items · about 412 tokens.',
          fullText: 'Prompt:\nHow was the week?\n\nResponse:\nQuieter.',
        },
      ],
      setupCompleted: true,
      futureMember: { kept: true },
    },
    [storageKeys.aiCloudProviderSecretPresence]: { 'p-cloud': true },
    [storageKeys.profile]: { name: 'Harbour House', updatedAt: '2026-03-01T00:00:00.000Z' },
    [storageKeys.editorAppearance]: { typeface: 'serif', size: 'large', alignment: 'left' },
    [storageKeys.tamselStyle]: { color: 'moss', eyes: 'sleepy' },
    [storageKeys.theme]: 'dark',
  };
}

/** Writes a workspace through the storage layer and waits for the vault. */
export async function storeWorkspace(values: Record<string, unknown>): Promise<void> {
  for (const [key, value] of Object.entries(values)) {
    writeStoredText(key, typeof value === 'string' ? value : JSON.stringify(value));
  }
  await settle();
}

/** A stored text with every picture it refers to put back inline from the vault. */
export function withVaultPicturesInline(host: FakeHost, text: string | undefined): string {
  return (text ?? '').replace(
    /quenby-picture:([0-9a-f]{64})/g,
    (whole, hash: string) => host.vault.get(`norv.picture.${hash}`) ?? whole,
  );
}

/**
 * The vault's parsed value of every key it holds, with pictures put back inline into the bodies
 * that refer to them (the picture values themselves left out), as a file would carry them.
 */
export function vaultValues(host: FakeHost): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, stored] of host.vault) {
    // Pictures travel inside the bodies; the safety copy of a restore is not part of the workspace.
    if (key.startsWith('norv.picture.')) continue;
    if (key === workspaceWritesKey || key.startsWith('norv.workspaceCopy.')) continue;
    const text = withVaultPicturesInline(host, stored);
    try {
      out[key] = JSON.parse(text) as unknown;
    } catch {
      out[key] = text;
    }
  }
  return out;
}
