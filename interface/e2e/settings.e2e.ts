// The settings page against the real host: the draft holds helper and theme changes until Apply
// (a navigation away waits for an answer, a restart keeps what was applied, Discard writes
// nothing), the request history shows a local nudge's record with its exact text and exports the
// log, and every tab and the history sheet on screen in both themes.
import { readFile } from 'node:fs/promises';
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { recordCommands, shot, vaultValue, writeValue, type World } from './ai-world';
import { startFakeOllama, type FakeOllama } from './fake-ollama';
import { goInApp, openApp, openWorld } from './harness';

let world: World | undefined;
let ollama: FakeOllama | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  await ollama?.close();
  ollama = undefined;
});

const local = {
  id: 'local-1',
  kind: 'ollama',
  model: 'llama3.2:3b',
  label: 'Ollama · llama3.2:3b',
};

interface Prefs {
  helpers?: { nudges?: { enabled: boolean; trigger: string; provider: string } };
  chat?: { monthlyTokenLimit: number };
  requests?: Array<{ featureId: string; fullText: string; summary: string }>;
}

async function open(prefs: Record<string, unknown>, colorScheme: 'light' | 'dark' = 'light') {
  world = await openWorld({ colorScheme });
  await writeValue(world, 'norv.aiPrefs', {
    setupCompleted: true,
    localProviders: [local],
    ...prefs,
  });
  await openApp(world.page, world.host);
  return world;
}

async function settingsTab(page: Page, name: string): Promise<Locator> {
  if (!page.url().endsWith('/settings')) await goInApp(page, '/settings');
  await page.getByRole('tab', { name, exact: true }).click();
  const panel = page.getByRole('tabpanel', { name });
  await panel.waitFor();
  return panel;
}

const main = (page: Page) => page.getByRole('main');
const button = (scope: Page | Locator, name: string) =>
  scope.getByRole('button', { name, exact: true });
const nudgesSwitch = (page: Page) => page.getByRole('switch', { name: 'Reflection Nudges' });
const isDark = (page: Page) =>
  page.evaluate(() => document.documentElement.classList.contains('dark'));

describe('the settings draft', () => {
  it('holds a helper and the theme until Apply, asks before leaving, and keeps them after a restart', async () => {
    const { page } = await open({});
    const before = await vaultValue<Prefs>(world!, 'norv.aiPrefs');
    const helpers = await settingsTab(page, 'AI Helpers');
    await nudgesSwitch(page).click();
    await helpers.getByRole('radio', { name: 'Automatically' }).click();
    await button(main(page), 'Switch to dark mode').click();
    await page.getByText('You have unsaved changes.').waitFor();
    expect(await button(main(page), 'Switch to light mode').textContent()).toBe('Dark');
    expect(await isDark(page)).toBe(false);

    // The sidebar's Journal is held back; Stay keeps the page and the draft, and stores nothing.
    await page.getByRole('link', { name: 'Journal', exact: true }).click();
    const dialog = page.getByRole('alertdialog', { name: 'Discard your changes?' });
    await dialog.waitFor();
    await button(dialog, 'Stay').click();
    await dialog.waitFor({ state: 'detached' });
    expect(new URL(page.url()).pathname).toBe('/settings');
    expect(await nudgesSwitch(page).getAttribute('aria-checked')).toBe('true');
    expect(await vaultValue<Prefs>(world!, 'norv.aiPrefs')).toEqual(before);

    await button(main(page), 'Apply').click();
    await page.getByText('Saved.', { exact: true }).waitFor();
    await expect
      .poll(async () => (await vaultValue<Prefs>(world!, 'norv.aiPrefs'))?.helpers?.nudges)
      .toMatchObject({ enabled: true, trigger: 'auto', provider: 'local' });
    expect(await isDark(page)).toBe(true);

    // Clean now: the sidebar goes straight to the journal.
    await page.getByRole('link', { name: 'Journal', exact: true }).click();
    await page.waitForURL((url) => url.pathname === '/journal');
    expect(await page.getByRole('alertdialog').count()).toBe(0);

    await world!.restartHost();
    await openApp(page, world!.host);
    expect(await isDark(page)).toBe(true);
    await settingsTab(page, 'AI Helpers');
    expect(await nudgesSwitch(page).getAttribute('aria-checked')).toBe('true');
    expect(
      await page.getByRole('radio', { name: 'Automatically' }).getAttribute('aria-checked'),
    ).toBe('true');
    expect(await button(main(page), 'Switch to light mode').textContent()).toBe('Dark');
  });

  it('writes nothing when the changes are discarded', async () => {
    const { page } = await open({});
    const before = await vaultValue<Prefs>(world!, 'norv.aiPrefs');
    const theme = await page.evaluate(() => localStorage.getItem('norv.theme'));
    const sent = recordCommands(page);
    const helpers = await settingsTab(page, 'AI Helpers');
    await nudgesSwitch(page).click();
    await helpers.getByRole('radio', { name: 'Specific moments' }).click();
    await button(main(page), 'Switch to dark mode').click();

    // Closing the page while changed asks through the browser's own confirmation; staying keeps it.
    const asked = new Promise<string>((resolve) =>
      page.once('dialog', (dialog) => {
        resolve(dialog.type());
        void dialog.dismiss();
      }),
    );
    await page.close({ runBeforeUnload: true });
    expect(await asked).toBe('beforeunload');
    expect(page.isClosed()).toBe(false);

    await button(main(page), 'Discard').click();
    await page.getByText('You have unsaved changes.').waitFor({ state: 'detached' });
    expect(await nudgesSwitch(page).getAttribute('aria-checked')).toBe('false');
    expect(await button(main(page), 'Switch to dark mode').textContent()).toBe('Light');

    await page.getByRole('link', { name: 'Journal', exact: true }).click();
    await page.waitForURL((url) => url.pathname === '/journal');
    expect(sent.filter((command) => command.body.includes('norv.aiPrefs'))).toEqual([]);
    expect(await vaultValue<Prefs>(world!, 'norv.aiPrefs')).toEqual(before);
    expect(await page.evaluate(() => localStorage.getItem('norv.theme'))).toBe(theme);
    expect(await isDark(page)).toBe(false);
  });
});

describe('the request history', () => {
  it('shows a local nudge with the exact text it shared, and exports the log as stored', async () => {
    ollama = await startFakeOllama({ chat: 'What felt steady about this morning?' });
    const { page } = await open({
      helpers: { nudges: { enabled: true, provider: 'local', providerId: local.id } },
    });
    const sent = recordCommands(page);
    await goInApp(page, '/new');
    await page.locator('.quenby-editor__text').click();
    await page.keyboard.type('The harbour was calm and grey.');
    await page.getByRole('button', { name: 'Ask Tamsel for a nudge' }).click();
    await page
      .getByRole('status', { name: "Tamsel's nudge" })
      .getByText('What felt steady about this morning?', { exact: true })
      .waitFor();
    await expect
      .poll(async () => (await vaultValue<Prefs>(world!, 'norv.aiPrefs'))?.requests?.length)
      .toBe(1);
    const stored = (await vaultValue<Prefs>(world!, 'norv.aiPrefs'))!.requests!;
    expect(ollama.requestsTo('/api/chat')).toHaveLength(1);

    const history = await settingsTab(page, 'Request History');
    const line = history.getByRole('listitem');
    expect(await line.count()).toBe(1);
    expect(await line.locator('.q-history__meta').textContent()).toMatch(
      /^Reflection Nudges · [01]m ago · ~\d+ tokens$/,
    );
    expect(await line.locator('.q-history__summary').textContent()).toBe(stored[0]!.summary);
    expect(await line.locator('.q-history__chip').textContent()).toBe(local.label);

    await line.getByRole('button', { name: /^View .+ request, / }).click();
    const sheet = page.getByRole('dialog', { name: 'Reflection Nudges' });
    await sheet.waitFor();
    expect(await sheet.locator('pre').textContent()).toBe(stored[0]!.fullText);
    // The record holds the text the host was handed, byte for byte, then the reply.
    const run = sent.find((command) => command.command === 'quenby_run_approved_ai_request');
    const approved = (JSON.parse(run!.body) as { request: { messages: { user: string } } }).request
      .messages.user;
    expect(stored[0]!.fullText).toBe(
      `${approved}\n\nResponse:\nWhat felt steady about this morning?`,
    );
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      button(history, 'Export history (.json)').click(),
    ]);
    expect(download.suggestedFilename()).toBe(
      `quenby-ai-history-${new Date().toISOString().slice(0, 10)}.json`,
    );
    const file = JSON.parse(await readFile((await download.path())!, 'utf8')) as {
      kind: string;
      exportedAt: string;
      requests: unknown;
    };
    expect(file.kind).toBe('quenby-ai-request-history');
    expect(file.requests).toEqual(stored);
  });
});

describe('the settings page on screen', () => {
  for (const scheme of ['light', 'dark'] as const) {
    it(`draws every tab and the history sheet (${scheme})`, { timeout: 120_000 }, async () => {
      const { page } = await open(
        {
          helpers: { nudges: { enabled: true, provider: 'local', providerId: local.id } },
          chat: { promptPresetId: 'custom', customPrompt: 'Be brief and kind.' },
        },
        scheme,
      );
      await page.evaluate((theme) => localStorage.setItem('norv.theme', theme), scheme);
      await openApp(page, world!.host);
      const name = (part: string) => `settings-${part}-${scheme}`;

      const profile = await settingsTab(page, 'Profile');
      await profile.getByRole('heading', { name: 'Your workspace' }).waitFor();
      await page
        .getByText("Quenby's interface will switch instantly. Your entries are never translated.")
        .waitFor();
      await shot(page, name('profile'));

      const helpers = await settingsTab(page, 'AI Helpers');
      await helpers
        .getByText(
          "Nudges are on, but nothing is sent until you tap Tamsel. Change the trigger below if you'd rather he chime in on his own. Tamsel Chat is separate — it asks Local or Cloud each time you open one.",
        )
        .waitFor();
      await helpers.getByText('Be brief and kind.', { exact: true }).first().waitFor();
      expect(
        await helpers.getByRole('radio', { name: 'Cloud' }).getAttribute('aria-disabled'),
      ).toBe('true');
      await shot(page, name('helpers'));
      await helpers.getByRole('button', { name: 'What Quenby sends when this runs' }).click();
      await helpers
        .getByText(
          'Recent approved entries may be used locally for broad themes. No cloud provider receives this text.',
        )
        .evaluate((element) => element.scrollIntoView({ block: 'center' }));
      await shot(page, name('helpers-lower'));

      const providers = await settingsTab(page, 'Providers');
      await providers
        .getByText(
          "Providers save immediately — they involve keys stored securely on this device, so the Apply button below doesn't gate them.",
        )
        .waitFor();
      await providers.getByRole('region', { name: 'Local AI', exact: true }).waitFor();
      await shot(page, name('providers'));

      const data = await settingsTab(page, 'Data');
      await data.getByRole('heading', { name: 'Data', exact: true }).waitFor();
      await shot(page, name('data'));

      const history = await settingsTab(page, 'Request History');
      await history.getByText('Nothing here yet.').waitFor();
      await shot(page, name('history-empty'));
      await button(history, 'See sample entries').click();
      expect(await history.getByRole('listitem').count()).toBe(2);
      await shot(page, name('history'));
      await history
        .getByRole('listitem')
        .first()
        .getByRole('button', { name: /^View .+ request, / })
        .click();
      const sheet = page.getByRole('dialog', { name: 'AI Chat' });
      await sheet.getByText('Sent to OpenAI · 30m ago').waitFor();
      await shot(page, name('history-sheet'));
      await page.keyboard.press('Escape');
      await sheet.waitFor({ state: 'detached' });

      // A change shows the save bar; leaving asks.
      await settingsTab(page, 'AI Helpers');
      await nudgesSwitch(page).click();
      await page.getByText('You have unsaved changes.').waitFor();
      await shot(page, name('save-bar'));
      await page.getByRole('link', { name: 'Journal', exact: true }).click();
      await page.getByRole('alertdialog', { name: 'Discard your changes?' }).waitFor();
      await shot(page, name('leave-dialog'));
    });
  }
});
