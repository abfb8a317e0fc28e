// The journal browser against the real host: entries are stored through the host's storage
// command before the page opens, then found, searched, filtered, selected and deleted in Chromium.
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import type { Entry, Journal } from '../journal';
import { ipc, openApp, openWorld, type RunningHost } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');

const now = new Date();
const thisYear = now.getFullYear();

/** Today (or `daysBack` days before) at the given local hour, as stored. */
function at(hour: number, daysBack = 0): string {
  return new Date(thisYear, now.getMonth(), now.getDate() - daysBack, hour, 0).toISOString();
}

let counter = 0;
function entry(fields: Partial<Entry>): Entry {
  counter += 1;
  const date = fields.date ?? at(9);
  return {
    id: `e-e2e-${counter}`,
    date,
    title: '',
    body: '',
    moodIds: [],
    topicIds: [],
    journalId: 'everyday',
    createdAt: date,
    updatedAt: date,
    private: false,
    locked: false,
    excludedFromAi: false,
    ...fields,
  };
}

const everyday: Journal = {
  id: 'everyday',
  name: 'Everyday',
  color: 'oklch(0.75 0.02 250)',
  description: 'The default home for anything you write.',
  isDefault: true,
  autoRule: { kind: 'manual' },
  createdAt: new Date(thisYear, 0, 1).toISOString(),
};

function journal(id: string, name: string, color: string): Journal {
  return { id, name, color, autoRule: { kind: 'manual' }, createdAt: at(8, 60) };
}

async function store(host: RunningHost, key: string, value: unknown) {
  const answer = await ipc(host, 'quenby_write_storage_value', {
    key,
    value: JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

async function storedEntries(host: RunningHost): Promise<Entry[]> {
  const answer = await ipc(host, 'quenby_read_storage_values', { keys: ['norv.entries.v1'] });
  const text = (answer.body as Record<string, string>)['norv.entries.v1'];
  return JSON.parse(text ?? '[]') as Entry[];
}

/** A world whose vault already holds these journals and entries, open on the journal. */
async function openJournal(
  journals: Journal[],
  entries: Entry[],
  options: { colorScheme?: 'light' | 'dark'; beforeOpen?: (page: Page) => Promise<unknown> } = {},
) {
  world = await openWorld({ colorScheme: options.colorScheme });
  await store(world.host, 'norv.aiPrefs', { setupCompleted: true });
  await store(world.host, 'norv.journals.v1', journals);
  await store(world.host, 'norv.entries.v1', entries);
  await options.beforeOpen?.(world.page);
  await openApp(world.page, world.host);
  await world.page.getByRole('link', { name: 'Journal', exact: true }).click();
  await world.page.getByRole('heading', { name: "Everything you've written" }).waitFor();
  return world.page;
}

const resultLine = (page: Page) => page.getByText(/^Showing \d+ of \d+ entries\./);

async function chooseFilter(page: Page, field: string, option: string) {
  await page.getByRole('combobox', { name: field }).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

describe('the journal browser against the real host', () => {
  it('finds entries in the calendar and the list, by search and by filter', async () => {
    const page = await openJournal(
      [everyday],
      [
        entry({
          title: 'Harbour walk',
          body: '<p>We walked along the harbour at dusk and the lanterns came on one by one.</p>',
          date: at(9),
        }),
        entry({ title: 'Letter to June', body: '<p>Dear June,</p>', date: at(10), private: true }),
        entry({ title: 'Quiet kitchen', body: '<p>Bread.</p>', date: at(11), locked: true }),
        entry({ title: 'Old notes', body: '<p>From before.</p>', date: at(9, 45) }),
      ],
    );
    expect(await page.title()).toBe('Journal — Quenby');

    // Calendar: today holds three, the two newest by title and one more.
    const today = page.getByRole('button', { name: /, 3 entries$/ });
    await expect.poll(() => today.getAttribute('aria-pressed')).toBe('true');
    expect(await today.innerText()).toMatch(/Quiet kitchen\s+Letter to June\s+\+1 more/);
    const panel = page.getByRole('complementary', { name: 'Selected day' });
    expect(await panel.getByRole('link').allInnerTexts()).toEqual([
      expect.stringMatching(/^Quiet kitchen\s+Everyday\s+Locked\s+Bread\.$/),
      expect.stringMatching(/^Letter to June\s+Everyday\s+Private\s+Dear June,$/),
      expect.stringMatching(/^Harbour walk\s+Everyday\s+We walked/),
    ]);

    // List: two month groups, newest first.
    await page.getByRole('radio', { name: 'List' }).click();
    const entries = page.getByRole('region', { name: 'Entries' });
    await expect.poll(() => entries.getByRole('link').count()).toBe(4);
    expect(await entries.getByRole('heading', { level: 3 }).count()).toBe(
      now.getMonth() === new Date(at(9, 45)).getMonth() ? 1 : 2,
    );

    // Search: one match, its excerpt cut around the words found.
    await page.getByRole('searchbox', { name: 'Search entries' }).fill('lanterns');
    await expect.poll(() => resultLine(page).innerText()).toMatch(/^Showing 1 of 4 entries\./);
    expect(await entries.getByRole('link').innerText()).toContain('lanterns came on one by one.');
    await page.getByRole('button', { name: 'Clear', exact: true }).click();

    // Filter: private only, with its badge, also in the calendar.
    await page.getByRole('button', { name: 'Filters' }).click();
    await chooseFilter(page, 'Privacy', 'Private only');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByTestId('filter-badge').innerText()).toBe('1');
    await expect.poll(() => resultLine(page).innerText()).toMatch(/^Showing 1 of 4 entries\./);
    expect(await entries.getByRole('link').innerText()).toMatch(/Letter to June\s+Private/);
    await page.getByRole('radio', { name: 'Calendar' }).click();
    expect(await page.getByRole('button', { name: /, 1 entry$/ }).count()).toBe(1);
    await page.getByRole('button', { name: 'Clear', exact: true }).click();
    await expect.poll(() => resultLine(page).innerText()).toMatch(/^Showing 4 of 4 entries\./);
  });

  it('deletes exactly the selected entries that a narrower filter still lists', async () => {
    const titles = ['Apple one', 'Apple two', 'Berry three', 'Apple four', 'Berry five'];
    const page = await openJournal(
      [everyday],
      titles.map((title, index) =>
        entry({ title, date: at(20 - index), private: title === 'Berry three' }),
      ),
    );
    await page.getByRole('radio', { name: 'List' }).click();
    await page.getByRole('button', { name: 'Select', exact: true }).click();
    for (const title of titles.slice(0, 3)) {
      await page.getByRole('button', { name: `Select ${title}` }).click();
    }
    await page.getByText('3 selected').waitFor();

    await page.getByRole('button', { name: 'Filters' }).click();
    await chooseFilter(page, 'Privacy', 'Not private');
    await page.keyboard.press('Escape');
    await page.getByText('2 selected').waitFor();

    await page.getByRole('button', { name: 'Delete', exact: true }).click();
    await page.getByRole('button', { name: 'Delete 2' }).click();
    await page.getByText('Select entries when you want to make changes in bulk.').waitFor();
    await expect
      .poll(async () => (await storedEntries(world!.host)).map((item) => item.title))
      .toEqual(['Berry three', 'Apple four', 'Berry five']);
  });

  it('shows a crafted body as text everywhere and runs none of it', async () => {
    const crafted = entry({
      title: '<img src=x onerror="window.__pwned=\'title\'">',
      body:
        '<p>Before</p><script>window.__pwned="script"</script>' +
        '<img src="nothing.png" onerror="window.__pwned=\'img\'">' +
        '<p><a href="javascript:window.__pwned=\'link\'">click me</a></p>',
      date: at(9),
    });
    const page = await openJournal([everyday], [crafted], {
      beforeOpen: (target) =>
        target.addInitScript(() => {
          const seen: string[] = [];
          (window as unknown as { __violations: string[] }).__violations = seen;
          document.addEventListener('securitypolicyviolation', (event) =>
            seen.push(`${event.violatedDirective} ${event.blockedURI}`),
          );
        }),
    });
    const untouched = async () => {
      const state = await page.evaluate(() => ({
        pwned: (window as unknown as { __pwned?: string }).__pwned,
        violations: (window as unknown as { __violations: string[] }).__violations,
        images: document.querySelectorAll('img').length,
        scripts: [...document.querySelectorAll('script')].filter((script) => !script.src).length,
        javascriptLinks: document.querySelectorAll('a[href^="javascript:" i]').length,
      }));
      expect(state).toEqual({
        pwned: undefined,
        violations: [],
        images: 0,
        scripts: 0,
        javascriptLinks: 0,
      });
    };

    const panel = page.getByRole('complementary', { name: 'Selected day' });
    expect(await panel.getByRole('link').innerText()).toMatch(
      /^<img src=x onerror="window.__pwned='title'">\s+Everyday\s+Before \[Image\] click me$/,
    );
    expect(await page.getByRole('button', { name: /, 1 entry$/ }).innerText()).toContain(
      '<img src=x onerror=',
    );
    await untouched();

    await page.getByRole('radio', { name: 'List' }).click();
    await page.getByRole('searchbox', { name: 'Search entries' }).fill('click');
    const row = page.getByRole('region', { name: 'Entries' }).getByRole('link');
    expect(await row.innerText()).toContain('click me');
    await row.hover();
    await untouched();
  });

  it(
    'looks right: calendar, list, selection, filters and the journal manager, light and dark',
    { timeout: 240_000 },
    async () => {
      await mkdir(shots, { recursive: true });
      const journals = [
        everyday,
        {
          ...journal(`year-${thisYear}`, String(thisYear), 'oklch(0.78 0.06 55)'),
          autoRule: { kind: 'year' as const, year: thisYear },
        },
        journal('j-letters', 'Letters', 'oklch(0.78 0.07 285)'),
        journal('j-garden', 'Garden notes', 'oklch(0.78 0.07 155)'),
      ];
      const titles = [
        'A quiet morning',
        'Small notes',
        'Walking the long way home',
        'Letter to my sister',
        'Tomatoes, finally',
        '',
        'What the rain said',
        'Notes before sleep',
      ];
      const bodies = [
        '<p>The kettle, the window, a long grey light over the roofs. Nothing needed doing for an hour and I let it be that way.</p>',
        '<p>Three things: the bus was late, the bread was good, and M. called.</p>',
        '<p>Took the canal path instead of the road. Herons, two of them, completely still.</p>',
        '',
      ];
      const entries: Entry[] = [];
      for (let day = 0; day < 26; day += 1) {
        const perDay = day % 5 === 0 ? 4 : day % 3 === 0 ? 0 : 1 + (day % 2);
        for (let index = 0; index < perDay; index += 1) {
          const pick = day * 3 + index;
          entries.push(
            entry({
              title: titles[pick % titles.length],
              body: bodies[pick % bodies.length],
              date: at(8 + index * 3, day),
              journalId: journals[pick % journals.length]!.id,
              private: pick % 7 === 0,
              locked: pick % 11 === 0,
              excludedFromAi: pick % 5 === 0,
            }),
          );
        }
      }
      for (const scheme of ['light', 'dark'] as const) {
        const page = await openJournal(journals, entries, { colorScheme: scheme });
        await page.evaluate(() => document.fonts.ready);
        const shot = (name: string) =>
          page.screenshot({
            path: path.join(shots, `journal-${name}-${scheme}.png`),
            animations: 'disabled',
          });

        await shot('calendar');
        await page.getByRole('button', { name: 'Filters' }).click();
        await chooseFilter(page, 'Sort', 'Recently edited');
        await page.getByRole('combobox', { name: 'Lock state' }).click();
        await shot('filters');
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
        await page.getByRole('button', { name: 'Clear', exact: true }).click();

        await page.getByRole('radio', { name: 'List' }).click();
        await page.getByRole('searchbox', { name: 'Search entries' }).fill('herons');
        await shot('list-search');
        await page.getByRole('button', { name: 'Clear', exact: true }).click();
        await page.getByRole('button', { name: 'Select', exact: true }).click();
        const selectButtons = page.getByRole('button', { name: /^Select (?!all)/ });
        await selectButtons.nth(1).click();
        await selectButtons.nth(2).click();
        await page.getByRole('button', { name: 'Delete', exact: true }).click();
        await shot('list-selection');
        await page.getByRole('button', { name: 'Done' }).click();

        await page.getByRole('button', { name: 'Manage Letters' }).click({ force: true });
        await page.getByRole('radio', { name: 'By month' }).click();
        await page.getByRole('button', { name: 'Delete this journal…' }).click();
        await shot('manager');
        await page.getByRole('combobox', { name: 'Auto-rule month' }).click();
        await shot('manager-month');
        await page.keyboard.press('Escape');
        await page.getByRole('button', { name: 'Close journal manager' }).click();

        await page.getByRole('button', { name: 'New journal' }).click();
        await page.getByRole('button', { name: 'Close journal manager' }).click();
        await shot('list-empty');
        await page.getByRole('radio', { name: 'Calendar' }).click();
        await page.getByRole('button', { name: 'Previous month' }).click();
        await shot('calendar-empty');
        await world!.close();
        world = undefined;
      }
    },
  );
});
