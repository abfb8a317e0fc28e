import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { entry } from '../../journal/testing/fixtures';
import { fakeAiBridge, type FakeAiBridge } from '../pipeline/testing/fake-ai-bridge';
import type { AiPrefs, RequestLogRecord } from '../prefs';
import { manualClock, renderCompanion, stubScreen } from './testing/render-companion';

const prefsKey = 'norv.aiPrefs';
const local = {
  id: 'local-1',
  kind: 'ollama',
  model: 'llama3.2:3b',
  label: 'Ollama · llama3.2:3b',
};
const cloud = { id: 'cloud-1', vendor: 'openai', keyMasked: 'sk-…1234', label: 'Work OpenAI' };

function storePrefs(nudges: Record<string, unknown>, profiles: Partial<AiPrefs> = {}) {
  localStorage.setItem(
    prefsKey,
    JSON.stringify({
      setupCompleted: true,
      localProviders: [local],
      cloudProviders: [cloud],
      helpers: {
        nudges: { enabled: true, provider: 'local', scope: 'themes', trigger: 'manual', ...nudges },
      },
      ...profiles,
    }),
  );
}

const loggedRequests = () =>
  (JSON.parse(localStorage.getItem(prefsKey)!) as { requests?: RequestLogRecord[] }).requests ?? [];

let bridge: FakeAiBridge;
const keychain = new Set<string>();

beforeEach(() => {
  localStorage.clear();
  keychain.clear();
  localStorage.setItem(
    'norv.entries.v1',
    JSON.stringify([
      entry({ title: 'Harbour', body: '<p>The harbour was calm this morning.</p>' }),
      entry({ title: 'Kept', body: '<p>privateword</p>', private: true }),
    ]),
  );
  bridge = fakeAiBridge('\u201CWhat made the harbour feel calm?\u201D\n\nAnd a second paragraph.');
  window.quenbyDesktop = {
    version: 1,
    ai: bridge,
    secrets: {
      hasCloudProviderSecret: async (id: string) => keychain.has(id),
      saveCloudProviderSecret: async () => {},
      getCloudProviderSecret: async () => null,
      removeCloudProviderSecret: async () => {},
    },
  } as never;
});

afterEach(() => {
  delete window.quenbyDesktop;
});

const tamsel = () => screen.getByRole('button', { name: 'Ask Tamsel for a nudge' });
const card = () => screen.findByRole('status', { name: "Tamsel's nudge" });

describe('Tamsel on the new-entry screen', () => {
  it('asks the local provider, shows the shaped reply, adds it to the entry and logs one request', async () => {
    storePrefs({});
    const writing = stubScreen('<p>Today</p>');
    await renderCompanion(writing);
    expect(within(screen.getByTestId('header')).getByText('Stays on this device')).toBeTruthy();

    const pressed = await screen.findByRole('button', { name: 'Ask Tamsel for a nudge' });
    pressed.focus();
    fireEvent.click(pressed);
    const shown = await card();
    // Busy and back, he stays the same button, and keeps the keyboard's focus.
    expect(document.activeElement).toBe(pressed);
    expect(within(shown).getByText('Tamsel · Ollama · llama3.2:3b')).toBeTruthy();
    expect(within(shown).getByText('What made the harbour feel calm?')).toBeTruthy();

    const sent = bridge.requests[0]!;
    expect(sent.featureId).toBe('nudges');
    expect(sent.provider).toMatchObject({ kind: 'local', id: 'local-1' });
    expect(sent.messages.user).toContain('Trigger: manual.');
    expect(sent.messages.user).toContain('The harbour was calm');
    expect(sent.messages.user).not.toContain('privateword');
    expect(loggedRequests()).toHaveLength(1);
    expect(loggedRequests()[0]!.fullText.startsWith(sent.messages.user)).toBe(true);

    fireEvent.click(within(shown).getByRole('button', { name: 'Add to entry' }));
    expect(writing.appended).toEqual(['Tamsel nudge: What made the harbour feel calm?']);
    expect(screen.queryByRole('status', { name: "Tamsel's nudge" })).toBeNull();
  });

  it('asks before a cloud nudge: nothing is sent on Cancel, and Send once sends the text shown', async () => {
    keychain.add('cloud-1');
    storePrefs({ provider: 'cloud', providerId: 'cloud-1', scope: 'excerpts' });
    await renderCompanion(stubScreen('<p>The gulls kept their distance.</p>'));
    expect(screen.getByText('Sends excerpt to Work OpenAI · asks first')).toBeTruthy();

    fireEvent.click(await screen.findByRole('button', { name: 'Ask Tamsel for a nudge' }));
    const dialog = await screen.findByRole('dialog', { name: 'Send this to your cloud provider?' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(bridge.tokens).toEqual([]);
    expect(screen.queryByRole('status', { name: "Tamsel's nudge" })).toBeNull();

    fireEvent.click(tamsel());
    // Focus is back on Tamsel, whose status popover is a dialog too: find the question by name.
    const again = await screen.findByRole('dialog', { name: 'Send this to your cloud provider?' });
    const shownText = within(again).getByTestId('approved-request-text').textContent;
    expect(shownText).toContain('The gulls kept their distance.');
    fireEvent.click(within(again).getByRole('button', { name: 'Send once' }));
    expect(within(await card()).getByText('What made the harbour feel calm?')).toBeTruthy();
    expect(bridge.requests).toHaveLength(1);
    expect(bridge.requests[0]!.messages.user).toBe(shownText);
    expect(bridge.requests[0]!.provider).toMatchObject({ kind: 'cloud', id: 'cloud-1' });
  });

  it('shows a failure as one sentence on the card, logs nothing, and lets the user ask again', async () => {
    keychain.add('cloud-1');
    storePrefs({ provider: 'cloud', providerId: 'cloud-1' });
    bridge.answerWith(async () => {
      throw 'OpenAI could not be reached from this app right now.';
    });
    await renderCompanion(stubScreen());
    fireEvent.click(await screen.findByRole('button', { name: 'Ask Tamsel for a nudge' }));
    fireEvent.click(
      within(await screen.findByRole('dialog')).getByRole('button', { name: 'Send once' }),
    );
    const shown = await card();
    expect(within(shown).getByText('Tamsel · Work OpenAI')).toBeTruthy();
    expect(
      within(shown).getByText('OpenAI could not be reached from this app right now.'),
    ).toBeTruthy();
    expect(loggedRequests()).toEqual([]);
    expect(tamsel().getAttribute('aria-disabled')).toBe('false');
  });

  it.each([
    [
      'no profile at all',
      {},
      { localProviders: [], cloudProviders: [] },
      'Tamsel · Quenby',
      'Set up an AI provider in Settings before asking for a nudge.',
    ],
    [
      'a cloud profile without its key',
      { provider: 'cloud' },
      {},
      'Tamsel · Work OpenAI',
      'This cloud profile is missing its saved API key. Update it in Settings first.',
    ],
  ])('stops before sending with %s', async (_case, nudges, profiles, label, text) => {
    storePrefs(nudges, profiles);
    await renderCompanion(stubScreen('<p>Anything</p>'));
    fireEvent.click(await screen.findByRole('button', { name: 'Ask Tamsel for a nudge' }));
    const shown = await card();
    expect(within(shown).getByText(label)).toBeTruthy();
    expect(within(shown).getByText(text)).toBeTruthy();
    expect(bridge.tokens).toEqual([]);
  });

  it('while nudges are off, Tamsel only opens the status popover', async () => {
    storePrefs({ enabled: false });
    await renderCompanion(stubScreen());
    const off = await screen.findByRole('button', { name: 'Tamsel — nudges are off' });
    expect(screen.queryByRole('button', { name: 'Hide Tamsel for this entry' })).toBeNull();
    fireEvent.click(off);
    const popover = await screen.findByRole('dialog', { name: 'Nudge status' });
    expect(
      within(popover).getByText('He only speaks when you tap him — and only if nudges are on.'),
    ).toBeTruthy();
    expect(within(popover).getByText('Off')).toBeTruthy();
    expect(bridge.tokens).toEqual([]);
  });

  it('hides Tamsel, his badge and his card for this entry with the eye', async () => {
    storePrefs({});
    await renderCompanion(stubScreen());
    fireEvent.click(await screen.findByRole('button', { name: 'Hide Tamsel for this entry' }));
    expect(screen.queryByRole('button', { name: /Tamsel for a nudge/ })).toBeNull();
    expect(screen.queryByText('Stays on this device')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Show Tamsel for this entry' }));
    expect(screen.getByRole('button', { name: 'Ask Tamsel for a nudge' })).toBeTruthy();
  });

  it('holds still from the first key until typing rests, touching his class twice in all', async () => {
    storePrefs({});
    const writing = stubScreen();
    await renderCompanion(writing);
    const dock = tamsel().closest('.q-tamsel-dock')!;
    const classChanges: (string | null)[] = [];
    new MutationObserver((records) => {
      for (const record of records) classChanges.push(record.oldValue);
    }).observe(dock, { attributeFilter: ['class'], attributeOldValue: true });
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      for (let key = 0; key < 3; key += 1) {
        act(() => writing.setBody(`<p>${'w'.repeat(key + 1)}</p>`));
        act(() => vi.advanceTimersByTime(2_000));
      }
      expect(dock.classList.contains('is-still')).toBe(true);
      act(() => vi.advanceTimersByTime(500));
      expect(dock.classList.contains('is-still')).toBe(false);
      await Promise.resolve();
      // One change on the first key, one at the rest: the keys between touch nothing.
      expect(classChanges).toEqual(['q-tamsel-dock', 'q-tamsel-dock is-still']);
    } finally {
      vi.useRealTimers();
    }
  });

  it('does not touch Tamsel on a key while nudges are off (he does not breathe then)', async () => {
    storePrefs({ enabled: false });
    const writing = stubScreen();
    await renderCompanion(writing);
    const dock = (await screen.findByRole('button', { name: 'Tamsel — nudges are off' })).closest(
      '.q-tamsel-dock',
    )!;
    act(() => writing.setBody('<p>w</p>'));
    expect(dock.classList.contains('is-still')).toBe(false);
  });

  it('asks by itself after a pause in automatic mode, and not again while the card is shown', async () => {
    storePrefs({ trigger: 'auto' });
    const time = manualClock();
    const writing = stubScreen();
    await renderCompanion(writing, time.clock);
    await screen.findByText('Listening quietly · Local');

    act(() => writing.setBody(`<p>${'w'.repeat(40)}</p>`));
    act(() => time.advance(5_999));
    expect(bridge.tokens).toEqual([]);
    act(() => time.advance(1));
    await card();
    expect(bridge.requests[0]!.messages.user).toContain('Trigger: auto.');

    act(() => writing.setBody(`<p>${'w'.repeat(80)}</p>`));
    act(() => time.advance(120_000));
    expect(bridge.requests).toHaveLength(1);
  });
});
