// The Data and Profile tabs against the real host: encrypted backup and restore through the
// window's file chooser, deleting local data, the size refusal, and the screens in both themes.
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Locator, Page, Route } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { openBackup } from './backup-envelope';
import { goInApp, ipc, openApp, openWorld } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;
let scratch: string | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  if (scratch) await rm(scratch, { recursive: true, force: true });
  scratch = undefined;
});

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');

const keys = {
  entries: 'norv.entries.v1',
  journals: 'norv.journals.v1',
  aiPrefs: 'norv.aiPrefs',
  chats: 'norv.ai.chatSessions.v1',
  drafts: 'norv.entryDrafts.v1',
  presence: 'norv.ai.cloudProviderSecretPresence.v1',
  profile: 'norv.profile.v1',
  theme: 'norv.theme',
};

const providerKey = 'sk-e2e-canary-6b1f0c2d9a7e4455';
const storedMask = 'sk-…4455';

const day = (offset: number, hour = 9) => {
  const date = new Date();
  date.setDate(date.getDate() - offset);
  date.setHours(hour, 0, 0, 0);
  return date.toISOString();
};

const entry = (
  id: string,
  title: string,
  offset: number,
  fields: Record<string, unknown> = {},
) => ({
  id,
  date: day(offset),
  title,
  body: `<p>${title}: the harbour lanterns came on one by one.</p>`,
  moodIds: ['calm'],
  topicIds: [],
  journalId: 'everyday',
  createdAt: day(offset),
  updatedAt: day(offset),
  private: false,
  locked: false,
  excludedFromAi: false,
  ...fields,
});

const seededEntries = [
  entry('e-harbour', 'Harbour walk', 1),
  entry('e-letter', 'Letter to June', 3, { private: true }),
  entry('e-kitchen', 'Quiet kitchen', 6),
  entry('e-rain', 'Rain on the roof', 12),
  entry('e-bread', 'Bread and tea', 20, { excludedFromAi: true }),
  entry('e-ferry', 'Ferry notes', 33),
];

const workspace = {
  [keys.entries]: seededEntries,
  [keys.aiPrefs]: {
    setupCompleted: true,
    localProviders: [{ id: 'p-local', kind: 'ollama', model: 'llama3.2', label: 'Home model' }],
    cloudProviders: [
      { id: 'p-cloud', vendor: 'openai', keyMasked: storedMask, label: 'OpenAI' },
      { id: 'p-groq', vendor: 'groq', keyMasked: '', label: 'Groq' },
    ],
    requests: [
      {
        id: 'r-1',
        featureId: 'chat',
        timestamp: Date.now() - 3_600_000,
        provider: { kind: 'cloud', label: 'OpenAI' },
        summary: 'Shared: 2 approved context items · about 412 tokens.',
        fullText: 'Prompt:\nHow was the week?',
      },
    ],
  },
  [keys.chats]: [
    {
      id: 'chat-1',
      title: 'How was the week?',
      createdAt: day(2),
      updatedAt: day(2),
      scope: 'last7Days',
      usage: { estimatedTokens: 1234, requestCount: 1 },
      messages: [
        { id: 'msg-1', role: 'user', text: 'How was the week?', createdAt: day(2) },
        { id: 'msg-2', role: 'assistant', text: 'Quieter.', createdAt: day(2) },
      ],
    },
  ],
  [keys.drafts]: [
    {
      id: 'draft-1',
      date: day(0),
      title: 'Half a thought',
      body: '<p>Before the rain</p>',
      moodIds: [],
      topicIds: [],
      createdAt: day(0),
      updatedAt: day(0),
      private: false,
      locked: false,
      excludedFromAi: false,
    },
  ],
  [keys.profile]: { name: 'Harbour House', updatedAt: '2026-01-01T00:00:00.000Z' },
};

async function writeValue(target: World, key: string, value: unknown) {
  const answer = await ipc(target.host, 'quenby_write_storage_value', {
    key,
    value: typeof value === 'string' ? value : JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

/** The vault's values, read back through the host from the files on disk. */
async function vault(target: World, ...wanted: string[]): Promise<Record<string, unknown>> {
  const answer = await ipc(target.host, 'quenby_read_storage_values', { keys: wanted });
  expect(answer.status).toBe(200);
  const out: Record<string, unknown> = {};
  for (const [key, text] of Object.entries(answer.body as Record<string, string>)) {
    try {
      out[key] = JSON.parse(text);
    } catch {
      out[key] = text;
    }
  }
  return out;
}

async function open(options: { colorScheme?: 'light' | 'dark'; values?: Record<string, unknown> }) {
  world = await openWorld({ colorScheme: options.colorScheme ?? 'light' });
  for (const [key, value] of Object.entries(options.values ?? workspace)) {
    await writeValue(world, key, value);
  }
  await openApp(world.page, world.host);
  await goInApp(world.page, '/settings');
  await world.page.getByRole('tab', { name: 'Data', exact: true }).click();
  await world.page.getByRole('heading', { name: 'Data', exact: true }).waitFor();
  scratch = await mkdtemp(path.join(tmpdir(), 'quenby-data-e2e-'));
  return world;
}

const button = (scope: Page | Locator, name: string | RegExp) =>
  scope.getByRole('button', { name, exact: typeof name === 'string' });
const status = (page: Page) => page.locator('.q-data__status');

async function waitForStatus(page: Page, text: string) {
  await expect.poll(() => status(page).textContent(), { timeout: 20_000 }).toBe(text);
}

/** "Create backup" through the backup dialog; returns the saved file's path. */
async function downloadBackup(page: Page, passphrase?: string): Promise<string> {
  await button(page, 'Open').click();
  const dialog = page.getByRole('dialog', { name: 'Backup and restore' });
  if (passphrase !== undefined) {
    await dialog.getByRole('switch', { name: 'Protect this backup with a passphrase' }).click();
  }
  const downloading = page.waitForEvent('download', { timeout: 30_000 });
  await button(dialog, 'Create backup').click();
  if (passphrase !== undefined) {
    const sheet = page.getByRole('dialog', { name: 'Create encrypted backup' });
    await sheet.getByLabel('Backup passphrase').click();
    await page.keyboard.type(passphrase);
    await button(sheet, 'Download encrypted backup').click();
  }
  const download = await downloading;
  const saved = path.join(scratch!, download.suggestedFilename());
  await download.saveAs(saved);
  return saved;
}

/** A restore through the backup dialog, the drop-zone sheet and the window's file chooser. */
async function chooseRestoreFile(page: Page, kind: 'standard' | 'encrypted', file: string) {
  await button(page, 'Open').click();
  const dialog = page.getByRole('dialog', { name: 'Backup and restore' });
  await button(dialog, kind === 'standard' ? /^Restore standard/ : /^Restore encrypted/).click();
  const sheet = page.getByRole('dialog', {
    name: kind === 'standard' ? 'Restore a backup' : 'Restore encrypted backup',
  });
  const choosing = page.waitForEvent('filechooser');
  await button(sheet, kind === 'standard' ? 'Choose backup' : 'Choose encrypted backup').click();
  await (await choosing).setFiles(file);
}

async function restoreEncrypted(page: Page, file: string, passphrase: string) {
  await chooseRestoreFile(page, 'encrypted', file);
  const sheet = page.getByRole('dialog', { name: 'Restore encrypted backup' });
  await sheet.getByLabel('Backup passphrase').click();
  await page.keyboard.type(passphrase);
  await button(sheet, 'Continue').click();
  const confirm = page.getByRole('alertdialog', { name: 'Restore this encrypted backup?' });
  await button(confirm, 'Restore encrypted backup').click();
}

/** Waits until the element is on screen (sheets open a moment after the step before them). */
async function shows(locator: Locator) {
  await locator.waitFor({ state: 'visible', timeout: 15_000 });
}

async function shot(page: Page, name: string) {
  await mkdir(shots, { recursive: true });
  await page.waitForTimeout(250);
  await page.screenshot({ path: path.join(shots, `${name}.png`), animations: 'disabled' });
}

describe('carrying the workspace out and back', () => {
  // Four key derivations of 210,000 rounds and two host restarts: a long test on a busy machine.
  it(
    'backs up under a passphrase, deletes, refuses a wrong passphrase and restores with the right one',
    { timeout: 240_000 },
    async () => {
      const { page } = await open({});
      // A real key in the keyring, as the setup screen saves it.
      const saved = await ipc(world!.host, 'quenby_save_cloud_provider_secret', {
        providerId: 'p-cloud',
        apiKey: providerKey,
      });
      expect(saved.status).toBe(200);

      const passphrase = '  lanterns at dusk ';
      const backupPath = await downloadBackup(page, passphrase);
      expect(path.basename(backupPath)).toMatch(
        /^quenby-encrypted-backup-\d{4}-\d{2}-\d{2}\.json$/,
      );
      await waitForStatus(page, 'Encrypted backup prepared.');
      const backupText = await readFile(backupPath, 'utf8');
      const inner = openBackup(backupText, passphrase);
      for (const text of [backupText, inner]) expect(text).not.toContain(providerKey);
      // The stored mask, once, and the stand-in for the profile saved without one: nothing else.
      expect(inner.split(storedMask)).toHaveLength(2);
      expect(
        JSON.parse(inner).data.aiPrefs.cloudProviders.map(
          (p: { keyMasked: string }) => p.keyMasked,
        ),
      ).toEqual([storedMask, 'saved separately']);

      await button(page, 'Delete data').click();
      await button(
        page.getByRole('alertdialog', { name: 'Delete local data?' }),
        'Delete local data',
      ).click();
      await waitForStatus(page, 'Local data deleted.');
      await button(page.getByRole('dialog', { name: 'Local data deleted' }), 'Done').click();
      await expect.poll(async () => (await vault(world!, keys.entries))[keys.entries]).toEqual([]);
      // Forgetting the keys did not wait, but it happened.
      await expect
        .poll(
          async () =>
            (await ipc(world!.host, 'quenby_has_cloud_provider_secret', { providerId: 'p-cloud' }))
              .body,
        )
        .toBe(false);

      await restoreEncrypted(page, backupPath, passphrase.trim());
      await waitForStatus(page, 'That passphrase did not unlock this backup.');
      expect(await page.getByRole('dialog').count()).toBe(0);
      expect((await vault(world!, keys.entries))[keys.entries]).toEqual([]);

      await restoreEncrypted(page, backupPath, passphrase);
      await waitForStatus(page, 'Encrypted backup restored.');
      await button(page.getByRole('dialog', { name: 'Encrypted backup restored' }), 'Done').click();
      expect(await page.getByRole('button', { name: /^Entries/ }).textContent()).toBe('Entries6');

      // The journal shows them at once, without a restart.
      await page.getByRole('link', { name: 'Journal', exact: true }).click();
      await page.getByRole('heading', { name: "Everything you've written" }).waitFor();
      await expect.poll(() => page.getByText('Harbour walk').count()).toBeGreaterThan(0);

      // And the vault holds every restored value: after a restart they are still there.
      const restored = await vault(
        world!,
        keys.entries,
        keys.chats,
        keys.drafts,
        keys.aiPrefs,
        keys.presence,
      );
      expect((restored[keys.entries] as Array<{ id: string }>).map((e) => e.id)).toEqual(
        seededEntries.map((e) => e.id),
      );
      expect(restored[keys.chats]).toMatchObject([{ id: 'chat-1' }]);
      expect(restored[keys.drafts]).toMatchObject([{ id: 'draft-1' }]);
      expect(restored[keys.aiPrefs]).toMatchObject({ requests: [{ id: 'r-1' }] });
      expect(restored).not.toHaveProperty(keys.presence);
      await world!.restartHost();
      await openApp(page, world!.host);
      await goInApp(page, '/journal');
      await expect.poll(() => page.getByText('Harbour walk').count()).toBeGreaterThan(0);
    },
  );

  it('deletes local data down to the built-in journals, with no samples after a restart', async () => {
    const { page } = await open({});
    await button(page, 'Delete data').click();
    await button(
      page.getByRole('alertdialog', { name: 'Delete local data?' }),
      'Delete local data',
    ).click();
    await waitForStatus(page, 'Local data deleted.');
    await world!.restartHost();
    await openApp(page, world!.host);
    // The preferences record went too: a new start goes through the welcome wizard.
    await page.waitForURL((url) => url.pathname === '/welcome');
    const stored = await vault(world!, keys.entries, keys.journals, keys.profile, keys.aiPrefs);
    expect(stored[keys.entries]).toEqual([]);
    expect((stored[keys.journals] as Array<{ id: string }>).map((j) => j.id)).toEqual([
      'everyday',
      `year-${new Date().getFullYear()}`,
    ]);
    expect(stored[keys.profile]).toMatchObject({ name: 'Harbour House' });
    expect(stored).not.toHaveProperty(keys.aiPrefs);
  });

  it(
    'exports, prepares Markdown, refuses a 60 MB file before any sheet and restores the export',
    { timeout: 120_000 },
    async () => {
      const { page } = await open({});
      const exportPath = await downloadBackup(page);
      expect(await status(page).textContent()).toBe(
        `Export prepared: ${path.basename(exportPath)}`,
      );
      expect(path.basename(exportPath)).toMatch(/^quenby-export-\d{4}-\d{2}-\d{2}\.json$/);
      await writeValue(world!, keys.entries, []);

      const large = path.join(scratch!, 'large.json');
      await writeFile(large, Buffer.alloc(60 * 1024 * 1024, 0x20));
      await chooseRestoreFile(page, 'standard', large);
      await waitForStatus(page, 'That backup is too large for this beta build to restore safely.');
      await page.waitForTimeout(400);
      expect(await page.getByRole('dialog').count()).toBe(0);
      expect(await page.getByRole('alertdialog').count()).toBe(0);

      // The Markdown card: the browser-AI dialog downloads the file, the tab says what went in.
      await button(page, 'Prepare Markdown').click();
      const markdownDialog = page.getByRole('dialog', { name: 'Export for browser AI' });
      const markdown = page.waitForEvent('download');
      await button(markdownDialog, 'Download Markdown').click();
      const markdownName = (await markdown).suggestedFilename();
      expect(markdownName).toMatch(/^quenby-journal-for-ai-\d{4}-\d{2}-\d{2}\.md$/);
      await waitForStatus(page, `Markdown prepared: ${markdownName}`);
      const ready = page.getByRole('dialog', { name: 'Markdown ready' });
      await shows(ready);
      expect(await ready.getByRole('listitem').allTextContents()).toEqual([
        '3 entries included',
        '2 private, locked, or AI-excluded entries were left out',
        'Nothing was sent by Quenby.',
      ]);
      await button(ready, 'Done').click();

      await chooseRestoreFile(page, 'standard', exportPath);
      await button(
        page.getByRole('alertdialog', { name: 'Restore this backup?' }),
        'Restore backup',
      ).click();
      await waitForStatus(page, 'Backup restored.');
      const restored = await vault(world!, keys.entries);
      expect((restored[keys.entries] as unknown[]).length).toBe(6);
    },
  );
});

describe('the Profile and Data tabs on screen', () => {
  for (const scheme of ['light', 'dark'] as const) {
    it(
      `draws both tabs, the backup dialog and every sheet (${scheme})`,
      { timeout: 120_000 },
      async () => {
        const { page } = await open({
          colorScheme: scheme,
          values: { ...workspace, [keys.theme]: scheme },
        });
        const name = (part: string) => `data-${part}-${scheme}`;

        // Profile
        await page.getByRole('tab', { name: 'Profile', exact: true }).click();
        const profile = page.getByRole('tabpanel', { name: 'Profile' });
        await shows(profile.getByRole('heading', { name: 'Your workspace' }));
        await shows(profile.getByText('8 saved items on this device.'));
        await shows(profile.getByText('3 provider profiles saved. Cloud keys stay separate.'));
        await shot(page, name('profile'));

        // Data, with the entries tile open
        await page.getByRole('tab', { name: 'Data', exact: true }).click();
        await page
          .getByRole('heading', { name: 'Data', exact: true })
          .evaluate((heading) => heading.scrollIntoView({ block: 'start' }));
        await page.getByRole('button', { name: /^Entries/ }).click();
        const detail = page.getByRole('region', { name: 'Entries' });
        await shows(detail.getByText('Showing 4 of 6'));
        await shows(detail.getByText('2 more items are stored locally.'));
        expect(await page.getByRole('button', { name: /^AI traces/ }).textContent()).toBe(
          'AI traces2',
        );
        await shot(page, name('tab'));
        await page
          .getByRole('heading', { name: 'Delete local data' })
          .evaluate((heading) => heading.scrollIntoView({ block: 'center' }));
        expect(await button(page, 'Delete data').isEnabled()).toBe(true);
        await shot(page, name('tab-lower'));

        // The backup dialog with the passphrase switch on
        await button(page, 'Open').click();
        const backup = page.getByRole('dialog', { name: 'Backup and restore' });
        await backup.getByRole('switch', { name: 'Protect this backup with a passphrase' }).click();
        await shows(
          backup.getByText(
            'Quenby will ask you to choose a passphrase before downloading. Keep it somewhere safe.',
          ),
        );
        await shot(page, name('backup-dialog'));

        // The passphrase sheet, with seven characters and a space: not yet
        await button(backup, 'Create backup').click();
        const passphrase = page.getByRole('dialog', { name: 'Create encrypted backup' });
        await passphrase.getByLabel('Backup passphrase').click();
        await page.keyboard.type('harbour ');
        expect(await button(passphrase, 'Download encrypted backup').isDisabled()).toBe(true);
        await shows(passphrase.getByText('Use at least 8 characters.'));
        await shot(page, name('passphrase-sheet'));
        await button(passphrase, 'Cancel').click();

        // The drop zone
        await button(page, 'Open').click();
        await button(
          page.getByRole('dialog', { name: 'Backup and restore' }),
          /^Restore standard/,
        ).click();
        const zone = page.getByRole('dialog', { name: 'Restore a backup' });
        await shows(zone.getByText('Cloud API keys from backups are never restored.'));
        await shows(zone.getByText('Quenby export .json'));
        await shot(page, name('drop-zone-sheet'));
        await button(zone, 'Cancel').click();

        // The confirmation, then the outcome
        await page.waitForTimeout(250);
        await button(page, 'Clear drafts').click();
        const confirm = page.getByRole('alertdialog', { name: 'Clear saved drafts?' });
        await shows(confirm.getByText('Unsaved entry drafts'));
        await shot(page, name('confirmation-sheet'));
        await button(confirm, 'Clear drafts').click();
        const outcome = page.getByRole('dialog', { name: 'Drafts cleared' });
        await shows(outcome.getByText('Saved journal entries were left alone.'));
        await shot(page, name('outcome-sheet'));
        await waitForStatus(page, 'Drafts cleared.');
      },
    );
  }
});

const cannotSave = 'Quenby could not save that local vault value.';
const cannotRemove = 'Quenby could not remove that local vault value.';
const storageCommands = ['quenby_write_storage_value', 'quenby_remove_storage_value'] as const;

/**
 * Answers the page's vault writes and removals that `refuse` picks the way the host does when
 * its disk is full: 422 and the host's own sentence. The rest reach the host.
 */
async function refuseVault(page: Page, refuse: (key: string) => boolean = () => true) {
  for (const command of storageCommands) {
    await page.route(`**/ipc/${command}`, async (route: Route) => {
      const { key } = JSON.parse(route.request().postData() ?? '{}') as { key?: string };
      if (!refuse(String(key))) return route.continue();
      const sentence = command === 'quenby_write_storage_value' ? cannotSave : cannotRemove;
      return route.fulfill({
        status: 422,
        contentType: 'application/json; charset=utf-8',
        body: JSON.stringify(sentence),
      });
    });
  }
}

async function allowVault(page: Page) {
  for (const command of storageCommands) await page.unroute(`**/ipc/${command}`);
}

/** Every workspace value the Data tab can change, as the vault holds it now. */
const wholeWorkspace = () => vault(world!, ...Object.values(keys));

async function openDataTab(page: Page) {
  await openApp(page, world!.host);
  await goInApp(page, '/settings');
  await page.getByRole('tab', { name: 'Data', exact: true }).click();
  await page.getByRole('heading', { name: 'Data', exact: true }).waitFor();
}

/** Values the copy of a restore does not concern: the change's own bookkeeping. */
const isBookkeeping = (key: string) =>
  key === 'norv.workspaceWrites.v1' || key.startsWith('norv.workspaceCopy.');

describe('when the vault says no', () => {
  it(
    'every clean-up gives the vault sentence and what changed, never its success sentence',
    { timeout: 180_000 },
    async () => {
      const { page } = await open({});
      const saved = await ipc(world!.host, 'quenby_save_cloud_provider_secret', {
        providerId: 'p-cloud',
        apiKey: providerKey,
      });
      expect(saved.status).toBe(200);
      const hasKey = async () =>
        (await ipc(world!.host, 'quenby_has_cloud_provider_secret', { providerId: 'p-cloud' }))
          .body;
      const before = await wholeWorkspace();
      await refuseVault(page);

      const steps = [
        {
          button: 'Clear AI history',
          ask: 'Clear AI history?',
          said: `${cannotSave} Nothing was changed.`,
        },
        {
          button: 'Clear drafts',
          ask: 'Clear saved drafts?',
          said: `${cannotSave} Nothing was changed.`,
        },
        // Nothing in the vault changed, and the key is still there to use.
        {
          button: 'Delete data',
          ask: 'Delete local data?',
          confirm: 'Delete local data',
          said: `${cannotSave} Nothing was changed.`,
        },
        // The key store forgets the keys first; the sentence says so.
        {
          button: 'Remove providers',
          ask: 'Remove AI provider profiles?',
          said: `${cannotRemove} Only the saved cloud keys were removed.`,
        },
      ];
      for (const step of steps) {
        await button(page, step.button).click();
        await button(
          page.getByRole('alertdialog', { name: step.ask }),
          step.confirm ?? step.button,
        ).click();
        await waitForStatus(page, step.said);
        // No outcome sheet, the vault as it was, the counts as the vault holds them.
        expect(await page.getByRole('dialog').count()).toBe(0);
        expect(await wholeWorkspace()).toEqual(before);
        expect(await page.getByRole('button', { name: /^Entries/ }).textContent()).toBe('Entries6');
        expect(await page.getByRole('button', { name: /^AI traces/ }).textContent()).toBe(
          'AI traces2',
        );
        await expect.poll(() => button(page, step.button).isEnabled()).toBe(true);
        if (step.button === 'Delete data') expect(await hasKey()).toBe(true);
      }
      expect(await hasKey()).toBe(false);
      await shot(page, 'data-refused');

      // The tab is usable as soon as the vault is.
      await allowVault(page);
      await button(page, 'Clear drafts').click();
      await button(
        page.getByRole('alertdialog', { name: 'Clear saved drafts?' }),
        'Clear drafts',
      ).click();
      await waitForStatus(page, 'Drafts cleared.');
      expect((await vault(world!, keys.drafts))[keys.drafts]).toEqual([]);
    },
  );

  it(
    'a restore whose third write is refused leaves the workspace as it was; one that goes through can be put back',
    { timeout: 180_000 },
    async () => {
      const { page } = await open({});
      const backupPath = await downloadBackup(page);
      // The workspace now differs from the file.
      await writeValue(world!, keys.entries, seededEntries.slice(0, 2));
      await writeValue(world!, keys.chats, []);
      await openDataTab(page);
      const before = await wholeWorkspace();

      let writes = 0;
      await refuseVault(page, (key) => !isBookkeeping(key) && (writes += 1) === 3);
      await chooseRestoreFile(page, 'standard', backupPath);
      await button(
        page.getByRole('alertdialog', { name: 'Restore this backup?' }),
        'Restore backup',
      ).click();
      await waitForStatus(
        page,
        `${cannotSave} Your workspace was put back as it was; nothing was changed.`,
      );
      expect(writes).toBeGreaterThanOrEqual(3);
      expect(await page.getByRole('dialog').count()).toBe(0);
      expect(await wholeWorkspace()).toEqual(before);
      expect(await page.getByRole('button', { name: /^Entries/ }).textContent()).toBe('Entries2');
      expect(await page.getByRole('button', { name: /^Put back/ }).count()).toBe(0);
      // Nothing of the change is left over in the vault either.
      expect(
        (await ipc(world!.host, 'quenby_list_storage_keys', { prefix: 'norv.workspace' })).body,
      ).toEqual([]);

      await allowVault(page);
      await chooseRestoreFile(page, 'standard', backupPath);
      await button(
        page.getByRole('alertdialog', { name: 'Restore this backup?' }),
        'Restore backup',
      ).click();
      await waitForStatus(page, 'Backup restored.');
      await button(page.getByRole('dialog', { name: 'Backup restored' }), 'Done').click();
      expect(await page.getByRole('button', { name: /^Entries/ }).textContent()).toBe('Entries6');
      const putBack = button(page, 'Put back the workspace from before the restore');
      await shows(putBack);
      await putBack.evaluate((element) => element.scrollIntoView({ block: 'center' }));
      await shot(page, 'data-put-back');

      await putBack.click();
      await button(
        page.getByRole('alertdialog', { name: 'Put back the earlier workspace?' }),
        'Put back',
      ).click();
      await waitForStatus(page, 'The earlier workspace is back.');
      await button(
        page.getByRole('dialog', { name: 'Earlier workspace put back' }),
        'Done',
      ).click();
      expect(await wholeWorkspace()).toEqual(before);
      expect(await page.getByRole('button', { name: /^Entries/ }).textContent()).toBe('Entries2');
    },
  );

  it(
    'a restore killed part way: the next start finds the workspace from before, whole',
    { timeout: 180_000 },
    async () => {
      const { page } = await open({});
      const backupPath = await downloadBackup(page);
      await writeValue(world!, keys.entries, seededEntries.slice(0, 2));
      await writeValue(world!, keys.chats, []);
      await openDataTab(page);
      const before = await wholeWorkspace();

      // The entry list reaches the vault; the host dies as the chats go out.
      let entriesWritten = false;
      let killed: Promise<unknown> | undefined;
      await page.route('**/ipc/quenby_write_storage_value', async (route: Route) => {
        const { key } = JSON.parse(route.request().postData() ?? '{}') as { key?: string };
        if (key === keys.entries) {
          const response = await route.fetch();
          entriesWritten = true;
          return route.fulfill({ response });
        }
        if (key !== keys.chats) return route.continue();
        await expect.poll(() => entriesWritten).toBe(true);
        killed ??= world!.host.stop('SIGKILL');
        await killed;
        return route.abort();
      });
      await chooseRestoreFile(page, 'standard', backupPath);
      await button(
        page.getByRole('alertdialog', { name: 'Restore this backup?' }),
        'Restore backup',
      ).click();
      await expect.poll(() => killed !== undefined, { timeout: 30_000 }).toBe(true);
      await killed;
      await page.unroute('**/ipc/quenby_write_storage_value');

      await world!.restartHost('SIGKILL');
      // On disk, before any page starts: the new entry list beside the old chats.
      const mixed = await wholeWorkspace();
      expect((mixed[keys.entries] as unknown[]).length).toBe(6);
      expect(mixed[keys.chats]).toEqual([]);

      await openDataTab(page);
      expect(await wholeWorkspace()).toEqual(before);
      expect(await page.getByRole('button', { name: /^Entries/ }).textContent()).toBe('Entries2');
      expect(await page.getByRole('button', { name: /^Put back/ }).count()).toBe(0);
      await goInApp(page, '/journal');
      await expect.poll(() => page.getByText('Harbour walk').count()).toBeGreaterThan(0);
      expect(await page.getByText('Rain on the roof').count()).toBe(0);
    },
  );
});
