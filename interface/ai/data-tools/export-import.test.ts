// @vitest-environment jsdom
import fc from 'fast-check';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { movePicturesApart, readStoredText, storageKeys, writeStoredText } from '../../foundation';
import { removeShell } from '../../foundation/testing/fake-host';
import { builtInJournals } from '../../journal/built-in-journals';
import { normaliseDrafts, normaliseEntries, normaliseJournals } from '../../journal/normalise';
import { normaliseChatSessions } from '../chat/sessions-record';
import { normaliseAiPrefs } from '../prefs/ai-prefs-normalise';
import {
  applyDataExport,
  buildDataExport,
  deleteLocalData,
  exportDataFile,
  importDataFile,
  parseDataExport,
  type DataExport,
} from './index';
import { prepareDataExportFile } from './export-file';
import { offerDownload, utf8Of } from './file-transfer';
import { openVault, richWorkspace, settle, storeWorkspace, vaultValues } from './testing/workspace';

afterEach(() => removeShell());

const exportedAt = new Date(2026, 2, 9, 23, 45);

function exportFile(fields: Record<string, unknown> = {}, data: Record<string, unknown> = {}) {
  return JSON.stringify({
    schema: 'quenby.data-export',
    version: 1,
    includes: { preferences: false },
    ...fields,
    data: { journals: [], entries: [], ...data },
  });
}

describe('the export file', () => {
  it('of an empty workspace holds the built-in journals and nothing else, in the fixed layout', async () => {
    await openVault({ [storageKeys.theme]: 'dark' });
    const file = exportDataFile({}, exportedAt);
    expect(file.filename).toBe('quenby-export-2026-03-09.json');
    expect(file.mimeType).toBe('application/json');
    expect(file.text).toBe(`${JSON.stringify(file.data, null, 2)}\n`);
    expect(Object.keys(file.data)).toEqual([
      'schema',
      'version',
      'exportedAt',
      'source',
      'includes',
      'data',
    ]);
    expect(file.data).toEqual({
      schema: 'quenby.data-export',
      version: 1,
      exportedAt: exportedAt.toISOString(),
      source: 'quenby-local',
      includes: {
        aiRequestHistory: true,
        aiChatSessions: true,
        entryDrafts: true,
        providerProfiles: false,
        cloudApiKeys: false,
        preferences: true,
      },
      data: {
        journals: builtInJournals(),
        entries: [],
        aiChatSessions: [],
        entryDrafts: [],
        aiPrefs: null,
        preferences: { tamselStyle: null, theme: 'dark' },
      },
    });
    expect(Object.keys(file.data.includes)).toEqual([
      'aiRequestHistory',
      'aiChatSessions',
      'entryDrafts',
      'providerProfiles',
      'cloudApiKeys',
      'preferences',
    ]);
    expect(Object.keys(file.data.data)).toEqual([
      'journals',
      'entries',
      'aiChatSessions',
      'entryDrafts',
      'aiPrefs',
      'preferences',
    ]);
    expect(Object.keys(file.data.data.preferences)).toEqual(['tamselStyle', 'theme']);
    expect(file.summary.journalCount).toBe(2);
  });

  it('carries masks but never keys, and leaves out what the options leave out', async () => {
    await openVault();
    await storeWorkspace({
      ...richWorkspace(),
      [storageKeys.aiCloudProviderSecrets]: { 'p-cloud': 'sk-live-canary-4471' },
    });
    const full = exportDataFile();
    expect(full.text).not.toContain('sk-live-canary-4471');
    expect(full.data.includes.providerProfiles).toBe(true);
    const cloud = (full.data.data.aiPrefs as { cloudProviders: Array<{ keyMasked: string }> })
      .cloudProviders;
    expect(cloud.map((profile) => profile.keyMasked)).toEqual(['sk-…9xQz', 'saved separately']);
    // Members this version does not know travel too.
    expect(full.data.data.aiPrefs).toMatchObject({ futureMember: { kept: true } });
    expect(full.data.data.preferences).toEqual({
      tamselStyle: { color: 'moss', eyes: 'sleepy' },
      theme: 'dark',
    });
    // The profile and the editor appearance stay on the device.
    expect(full.text).not.toContain('Harbour House');
    expect(full.text).not.toContain('typeface');

    const trimmed = buildDataExport({ includeAiRequestHistory: false, includePreferences: false });
    expect(trimmed.includes).toMatchObject({ aiRequestHistory: false, preferences: false });
    expect(trimmed.data.aiPrefs).toMatchObject({ requests: [] });
    expect(trimmed.data.preferences).toEqual({ tamselStyle: null, theme: null });
  });
});

describe('handing a file over', () => {
  it('offers exactly the text, cut into parts without splitting a character', async () => {
    const made: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      made.push(blob);
      return 'blob:quenby/test';
    });
    URL.revokeObjectURL = vi.fn();
    const clicked = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    // A long piece whose cut would fall between the halves of an emoji, and short ones around it.
    const long = `${'x'.repeat((1 << 20) - 2)}🌊${'y'.repeat(1 << 20)}`;
    const pieces = ['{"a": ', JSON.stringify(long), ', "b": "日本語"}', '\n'];
    await offerDownload({ filename: 'f.json', mimeType: 'application/json', pieces });
    expect(clicked).toHaveBeenCalledOnce();
    expect(made[0]!.type).toBe('application/json');
    expect(await made[0]!.text()).toBe(pieces.join(''));
    const bytes = Buffer.from(await made[0]!.arrayBuffer());
    expect(bytes.equals(Buffer.from(await utf8Of(pieces)))).toBe(true);
  });
});

describe('reading an export file', () => {
  it.each([
    ['text that is not JSON', '{"schema": ', /JSON/],
    ['a JSON value that is not an object', '[1, 2]', 'This is not a supported Quenby export file.'],
    [
      'another schema',
      exportFile({ schema: 'quenby.other' }),
      'This is not a supported Quenby export file.',
    ],
    ['version 2', exportFile({ version: 2 }), 'This is not a supported Quenby export file.'],
    [
      'the version as text',
      exportFile({ version: '1' }),
      'This is not a supported Quenby export file.',
    ],
    [
      'no data',
      JSON.stringify({ schema: 'quenby.data-export', version: 1 }),
      'This Quenby export file is missing journal data.',
    ],
    [
      'journals that are not a list',
      exportFile({}, { journals: {} }),
      'This Quenby export file is missing journal data.',
    ],
    [
      'no entries',
      exportFile({}, { entries: undefined }),
      'This Quenby export file is missing journal data.',
    ],
  ])('refuses %s', (_name, text, message) => {
    expect(() => parseDataExport(text)).toThrow(message);
  });

  it('accepts the earlier schema name', () => {
    expect(parseDataExport(exportFile({ schema: 'norv.data-export' })).version).toBe(1);
  });

  it('writes nothing when a file is refused', async () => {
    const host = await openVault();
    await storeWorkspace(richWorkspace());
    const before = new Map(host.vault);
    const calls = host.calls.length;
    const file = new Blob([exportFile({ version: 2 })]);
    await expect(importDataFile(file)).rejects.toThrow(
      'This is not a supported Quenby export file.',
    );
    await expect(applyDataExport({ schema: 'x', version: 1 } as never)).rejects.toThrow();
    await settle();
    expect(host.calls.length).toBe(calls);
    expect(host.vault).toEqual(before);
  });
});

describe('applying an export', () => {
  it('files entries into the built-in default journal when the file has no journals', async () => {
    await openVault();
    await storeWorkspace(richWorkspace());
    await applyDataExport(
      parseDataExport(exportFile({}, { entries: [{ id: 'e-1', title: 'Loose' }] })),
    );
    expect(JSON.parse(readStoredText(storageKeys.journals)!)).toEqual(builtInJournals());
    expect(JSON.parse(readStoredText(storageKeys.entries)!)).toMatchObject([
      { id: 'e-1', title: 'Loose', journalId: 'everyday' },
    ]);
    // Missing lists replace the stored ones with empty ones, and the file held no AI record.
    expect(readStoredText(storageKeys.aiChatSessions)).toBe('[]');
    expect(readStoredText(storageKeys.entryDrafts)).toBe('[]');
    expect(readStoredText(storageKeys.aiPrefs)).toBeNull();
    // No key is taken as present until the key store says so.
    expect(readStoredText(storageKeys.aiCloudProviderSecretPresence)).toBeNull();
  });

  it.each([
    [
      'preferences not included',
      { preferences: false },
      { theme: null, tamselStyle: { color: 'rose' } },
      'dark',
      '{"color":"moss","eyes":"sleepy"}',
    ],
    [
      'no includes at all',
      undefined,
      { theme: 'light', tamselStyle: null },
      'dark',
      '{"color":"moss","eyes":"sleepy"}',
    ],
    [
      'a theme of null',
      { preferences: true },
      { theme: null, tamselStyle: { color: 'rose' } },
      null,
      '{"color":"rose"}',
    ],
    ['no preferences object', { preferences: true }, undefined, null, null],
    [
      'a theme and a style',
      { preferences: true },
      { theme: 'light', tamselStyle: { eyes: 'wide' } },
      'light',
      '{"eyes":"wide"}',
    ],
  ])(
    'with %s sets the theme and companion style as the file says',
    async (_name, includes, preferences, theme, style) => {
      await openVault();
      await storeWorkspace(richWorkspace());
      const announced = vi.fn();
      window.addEventListener('norv:tamselStyle', announced);
      await applyDataExport(parseDataExport(exportFile({ includes }, { preferences })));
      window.removeEventListener('norv:tamselStyle', announced);
      expect(readStoredText(storageKeys.theme)).toBe(theme);
      expect(readStoredText(storageKeys.tamselStyle)).toBe(style);
      expect(announced).toHaveBeenCalledTimes(includes?.preferences ? 1 : 0);
      // The profile and the editor appearance are never part of a restore.
      expect(readStoredText(storageKeys.profile)).toContain('Harbour House');
      expect(readStoredText(storageKeys.editorAppearance)).toContain('serif');
    },
  );
});

describe('what an imported file may bring', () => {
  it('gives later entries of a repeated id fresh ids, and says how many', async () => {
    await openVault();
    const entry = (id: string, title: string) => ({ id, title, date: '2026-03-01T09:00:00.000Z' });
    const plan = await applyDataExport(
      parseDataExport(
        exportFile(
          {},
          {
            entries: [
              entry('e-1', 'First'),
              entry('e-2', 'Other'),
              entry('e-1', 'Second'),
              entry('e-1', 'Third'),
            ],
          },
        ),
      ),
    );
    expect(plan.renamedEntries).toBe(2);
    const stored = JSON.parse(readStoredText(storageKeys.entries)!) as Array<{
      id: string;
      title: string;
    }>;
    expect(stored.map((item) => item.title)).toEqual(['First', 'Other', 'Second', 'Third']);
    expect(stored[0]!.id).toBe('e-1');
    expect(new Set(stored.map((item) => item.id)).size).toBe(4);
  });

  it.each([
    [
      'a theme the app does not have',
      { theme: 'purple', tamselStyle: { color: 'rose' } },
      null,
      '{"color":"rose"}',
    ],
    ['a style that is not a record', { theme: 'dark', tamselStyle: 7 }, 'dark', null],
    [
      'a style with members of its own',
      { theme: 'light', tamselStyle: { eyes: 'wide', glow: 1 } },
      'light',
      '{"eyes":"wide"}',
    ],
  ])('with %s stores only what the app can use', async (_name, preferences, theme, style) => {
    await openVault();
    await applyDataExport(
      parseDataExport(exportFile({ includes: { preferences: true } }, { preferences })),
    );
    expect(readStoredText(storageKeys.theme)).toBe(theme);
    expect(readStoredText(storageKeys.tamselStyle)).toBe(style);
  });

  it('never stores a key that came inside a profile', async () => {
    await openVault();
    const aiPrefs = {
      setupCompleted: true,
      cloud: { vendor: 'openai', apiKey: 'sk-legacy-secret' },
      cloudProviders: [{ id: 'p-1', vendor: 'openai', label: 'OpenAI', apiKey: 'sk-secret' }],
      localProviders: [{ id: 'p-2', kind: 'ollama', model: 'llama3', label: 'Here', apiKey: 'x' }],
    };
    await applyDataExport(parseDataExport(exportFile({}, { aiPrefs })));
    const stored = readStoredText(storageKeys.aiPrefs)!;
    expect(stored).not.toContain('apiKey');
    expect(stored).not.toContain('secret');
    expect(JSON.parse(stored)).toMatchObject({
      setupCompleted: true,
      cloudProviders: [
        { id: 'p-1', vendor: 'openai', label: 'OpenAI', keyMasked: 'saved separately' },
      ],
      localProviders: [{ id: 'p-2', kind: 'ollama', model: 'llama3', label: 'Here' }],
    });
  });
});

describe('a round trip of a rich workspace', () => {
  it('export, delete, import gives back every stored value', async () => {
    const host = await openVault();
    const workspace = richWorkspace();
    await storeWorkspace(workspace);
    const exported = exportDataFile();

    deleteLocalData();
    writeStoredText(storageKeys.theme, 'light');
    await settle();
    expect(readStoredText(storageKeys.entries)).toBe('[]');

    const summary = await importDataFile(new Blob([exported.text], { type: 'application/json' }));
    const now = new Date();
    const journals = normaliseJournals(workspace[storageKeys.journals], now);
    const expected: Record<string, unknown> = {
      ...workspace,
      [storageKeys.journals]: journals,
      [storageKeys.entries]: normaliseEntries(workspace[storageKeys.entries], journals, now),
      [storageKeys.entryDrafts]: normaliseDrafts(workspace[storageKeys.entryDrafts], now),
      [storageKeys.aiChatSessions]: normaliseChatSessions(
        workspace[storageKeys.aiChatSessions],
        now,
      ),
      // Stored as the app stores any record: normalised.
      [storageKeys.aiPrefs]: normaliseAiPrefs({
        ...(workspace[storageKeys.aiPrefs] as object),
        cloudProviders: [
          {
            id: 'p-cloud',
            vendor: 'openai',
            keyMasked: 'sk-…9xQz',
            model: 'gpt-5.4-mini',
            label: 'OpenAI',
          },
          {
            id: 'p-claude',
            vendor: 'anthropic',
            keyMasked: 'saved separately',
            label: 'Anthropic',
          },
        ],
      }),
    };
    // The presence record is gone: keys must be confirmed by the key store again.
    delete expected[storageKeys.aiCloudProviderSecretPresence];
    // Every value reached the vault, not only the page's copy; pictures byte for byte, stored
    // apart from the entries.
    expect(vaultValues(host)).toEqual(expected);
    expect(host.vault.get(storageKeys.entries)).not.toContain('data:image/');
    expect(summary).toMatchObject({ entryCount: 3, journalCount: 3, aiChatSessionCount: 1 });
  });

  it('carries pictures stored apart inline in the file, byte for byte, and back apart', async () => {
    const host = await openVault();
    const workspace = richWorkspace();
    await storeWorkspace(workspace);
    // The file of a workspace whose pictures were still inline...
    const inline = (await prepareDataExportFile({}, exportedAt)).text;
    await movePicturesApart();
    expect(host.vault.get(storageKeys.entries)).toMatch(/quenby-picture:[0-9a-f]{64}/);
    // ...is the file of the same workspace with its pictures stored apart.
    expect((await prepareDataExportFile({}, exportedAt)).text).toBe(inline);

    const fresh = await openVault();
    await importDataFile(new Blob([inline], { type: 'application/json' }));
    expect(fresh.vault.get(storageKeys.entries)).not.toContain('data:image/');
    expect([...fresh.vault.keys()].filter((key) => key.startsWith('norv.picture.'))).toEqual(
      [...host.vault.keys()].filter((key) => key.startsWith('norv.picture.')),
    );
    // The bodies come back byte for byte; the AI preferences passed the normaliser on the way in.
    const again = JSON.parse((await prepareDataExportFile({}, exportedAt)).text) as typeof file;
    const file = JSON.parse(inline) as { data: Record<string, unknown> };
    expect(JSON.stringify(again.data.entries)).toBe(JSON.stringify(file.data.entries));
    expect(JSON.stringify(again.data.entryDrafts)).toBe(JSON.stringify(file.data.entryDrafts));
  });

  it('export then import gives back the same normalised values, for any workspace', async () => {
    await openVault();
    const text = fc.oneof(
      fc.string(),
      fc.constantFrom('', ' ', '<p>a &amp; b</p>', '🌊', '\u2028'),
    );
    const time = fc
      .integer({ min: Date.UTC(1990, 0, 1), max: Date.UTC(2030, 0, 1) })
      .map((ms) => new Date(ms).toISOString());
    const flag = fc.boolean();
    const journalId = fc.constantFrom('everyday', 'j-a', 'j-b', 'missing');
    const storedJournal = fc.record({
      id: fc.constantFrom('everyday', 'j-a', 'j-b'),
      name: text,
      color: fc.constantFrom('oklch(0.78 0.06 55)', ''),
      autoRule: fc.constantFrom({ kind: 'manual' }, { kind: 'year', year: 2026 }, { kind: 'week' }),
      createdAt: time,
      isDefault: flag,
    });
    const storedEntry = fc.record(
      {
        id: fc.uuid().map((id) => `e-${id}`),
        date: time,
        title: text,
        body: text,
        moodIds: fc.array(fc.constantFrom('calm', 'long-walks')),
        topicIds: fc.array(fc.constantFrom('work', 'rest')),
        journalId,
        createdAt: time,
        updatedAt: time,
        private: flag,
        locked: flag,
        excludedFromAi: flag,
      },
      { requiredKeys: ['id', 'date', 'createdAt', 'updatedAt'] },
    );
    const storedDraft = storedEntry.map((entry) => ({
      ...entry,
      id: entry.id.replace(/^e/, 'draft'),
    }));
    const storedChat = fc.record({
      id: fc.uuid().map((id) => `chat-${id}`),
      title: text,
      createdAt: time,
      updatedAt: time,
      scope: fc.constantFrom('relevant', 'dateRange', 'wholeJournal'),
      usage: fc.record({ estimatedTokens: fc.nat(), requestCount: fc.nat() }),
      messages: fc.array(
        fc.record({
          id: fc.uuid(),
          role: fc.constantFrom('user', 'assistant'),
          text,
          createdAt: time,
        }),
        { maxLength: 3 },
      ),
    });
    const workspace = fc.record({
      journals: fc.array(storedJournal, { maxLength: 4 }),
      entries: fc.array(storedEntry, { maxLength: 8 }),
      drafts: fc.array(storedDraft, { maxLength: 3 }),
      chats: fc.array(storedChat, { maxLength: 3 }),
      prefs: fc.option(
        fc.record({
          setupCompleted: flag,
          cloudProviders: fc.array(
            fc.record({
              id: fc.uuid(),
              vendor: fc.constantFrom('openai', 'groq'),
              keyMasked: text,
              label: text,
            }),
            { maxLength: 2 },
          ),
        }),
      ),
    });

    await fc.assert(
      fc.asyncProperty(workspace, async (stored) => {
        deleteLocalData();
        await storeWorkspace({
          [storageKeys.journals]: stored.journals,
          [storageKeys.entries]: stored.entries,
          [storageKeys.entryDrafts]: stored.drafts,
          [storageKeys.aiChatSessions]: stored.chats,
          ...(stored.prefs ? { [storageKeys.aiPrefs]: stored.prefs } : {}),
        });
        const file = exportDataFile();
        const before = file.data;
        deleteLocalData();
        await applyDataExport(parseDataExport(file.text));
        const after: DataExport = exportDataFile().data;
        // The AI preferences come back normalised, as the app would have stored them.
        const aiPrefs = before.data.aiPrefs && normaliseAiPrefs(before.data.aiPrefs);
        expect({ ...after, exportedAt: before.exportedAt }).toEqual({
          ...before,
          data: { ...before.data, aiPrefs },
        });
      }),
      { numRuns: 40 },
    );
  });
});
