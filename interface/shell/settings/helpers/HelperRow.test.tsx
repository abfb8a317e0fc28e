import {
  createMemoryHistory,
  createRootRoute,
  createRouter,
  RouterProvider,
} from '@tanstack/react-router';
import { act, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  defaultHelperSettings,
  type CloudProviderProfile,
  type HelperSettings,
  type LocalProviderProfile,
} from '../../../ai';
import { TooltipProvider } from '../../../ui';
import { HelperRow, type HelperRowProps } from './HelperRow';
import { useReadyCloudProfiles } from './use-ready-cloud-profiles';

const local: LocalProviderProfile = {
  id: 'l-1',
  kind: 'ollama',
  model: 'llama3',
  label: 'Ollama · llama3',
};
const cloudA: CloudProviderProfile = { id: 'c-a', vendor: 'openai', keyMasked: '…', label: 'Work' };
const cloudB: CloudProviderProfile = { id: 'c-b', vendor: 'groq', keyMasked: '…', label: 'Fast' };

async function inRouter(ui: ReactNode) {
  const router = createRouter({
    routeTree: createRootRoute({ component: () => <TooltipProvider>{ui}</TooltipProvider> }),
    history: createMemoryHistory(),
  });
  render(<RouterProvider router={router} />);
  await screen.findByRole('switch');
}

function row(settings: Partial<HelperSettings>, props: Partial<HelperRowProps> = {}) {
  const calls = {
    onEnabledChange: vi.fn(),
    onProviderChange: vi.fn(),
    onProviderIdChange: vi.fn(),
    onScopeChange: vi.fn(),
    onTriggerChange: vi.fn(),
  };
  const ui = (
    <HelperRow
      helperId="nudges"
      label="Reflection Nudges"
      description="A small prompt before you write."
      settings={{ ...defaultHelperSettings(), enabled: true, ...settings }}
      cloudReady
      localProfiles={[local]}
      cloudProfiles={[cloudA, cloudB]}
      {...calls}
      {...props}
    />
  );
  return { ui, calls };
}

const text = (content: string) => screen.getByText(content, { normalizer: (s) => s });

describe('HelperRow', () => {
  it('keeps Cloud out of reach until a cloud profile is ready, and says why', async () => {
    const { ui, calls } = row({}, { cloudReady: false, cloudProfiles: [] });
    await inRouter(ui);
    const cloud = screen.getByRole('radio', { name: 'Cloud' });
    expect(cloud.getAttribute('aria-disabled')).toBe('true');
    fireEvent.click(cloud);
    expect(calls.onProviderChange).not.toHaveBeenCalled();
    act(() => cloud.focus());
    expect((await screen.findByRole('tooltip')).textContent).toBe(
      'Set up a cloud provider in Settings',
    );
    fireEvent.click(screen.getByRole('switch', { name: 'Reflection Nudges' }));
    expect(calls.onEnabledChange).toHaveBeenCalledWith(false);
  });

  it('shows the chosen profile and kind', async () => {
    const { ui } = row({ provider: 'cloud', providerId: 'c-b' });
    await inRouter(ui);
    expect(screen.getByRole('combobox', { name: 'Which provider' }).textContent).toBe('Fast');
    expect(screen.getByRole('radio', { name: 'Cloud' }).getAttribute('aria-checked')).toBe('true');
  });

  it.each([
    [{ provider: 'cloud' as const, providerId: 'gone' }, {}, 'Work'],
    [{ provider: 'cloud' as const }, { cloudProfiles: [] }, 'Add a cloud provider →'],
    [{ provider: 'local' as const }, { localProfiles: [] }, 'Add a local provider →'],
  ])('provider row for %o', async (settings, props, shown) => {
    const { ui } = row(settings, props);
    await inRouter(ui);
    const picker = screen.queryByRole('combobox', { name: 'Which provider' });
    if (shown.startsWith('Add')) {
      expect(picker).toBeNull();
      expect(screen.getByRole('link', { name: shown }).getAttribute('href')).toBe('/settings');
    } else expect(picker?.textContent).toBe(shown);
  });

  it.each([
    [
      { trigger: 'auto' as const, provider: 'cloud' as const, scope: 'excerpts' as const },
      [
        'Nudges are small writing prompts from Tamsel. They appear only on the new-entry screen. In manual mode, nothing runs until you tap him. Cloud still asks before sending.',
        'Tamsel may offer one nudge after you pause while writing. Cloud still asks before sending each time.',
        'Tamsel can reference something you actually wrote — a person, a moment, a phrase. More personal, but it uses the current draft excerpt. Cloud will still ask before sending.',
      ],
    ],
    [
      { trigger: 'manual' as const, provider: 'local' as const, scope: 'themes' as const },
      [
        'Tamsel stays quiet. Tap him in a new entry when you want a starting point.',
        'Tamsel sees only broad themes from recent entries locally. Nudges will be gentle and general, not a summary or analysis — "you often mention rest, what about today?"',
      ],
    ],
    [
      { trigger: 'manual' as const, provider: 'cloud' as const, scope: 'themes' as const },
      [
        'Cloud themes-only nudges send no journal text. Tamsel asks for a broad, gentle starting point, so it will be less personal.',
      ],
    ],
  ])('nudge lines for %o', async (settings, lines) => {
    const { ui } = row(settings);
    await inRouter(ui);
    const all = [...document.querySelectorAll('p')].map((p) => p.textContent);
    for (const line of lines) expect(all).toContain(line);
  });

  it('offers only the switch and the privacy toggle while off, and no extras without callbacks', async () => {
    const { ui } = row(
      { enabled: false, scope: 'excerpts', provider: 'local' },
      { onProviderIdChange: undefined },
    );
    await inRouter(ui);
    expect(screen.queryByRole('radio')).toBeNull();
    expect(screen.queryByText('Which provider')).toBeNull();
    const toggle = screen.getByRole('button', { name: 'What Quenby sends when this runs' });
    expect(toggle.getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(toggle);
    expect(
      text(
        'The current draft excerpt can be used locally so Tamsel can reference something you actually wrote. Nothing leaves this device.',
      ),
    ).toBeTruthy();
  });
});

describe('useReadyCloudProfiles', () => {
  let answers: Map<string, { resolve(value: boolean): void }>;
  beforeEach(() => {
    localStorage.clear();
    answers = new Map();
    window.quenbyDesktop = {
      version: 1,
      secrets: {
        saveCloudProviderSecret: async () => {},
        getCloudProviderSecret: async () => null,
        hasCloudProviderSecret: (id: string) =>
          new Promise<boolean>((resolve) => answers.set(id, { resolve })),
        removeCloudProviderSecret: async () => {},
      },
    } as never;
  });
  afterEach(() => {
    delete window.quenbyDesktop;
  });

  it('starts from the saved-key record, then takes the key store answers, and asks again for new profiles', async () => {
    localStorage.setItem('norv.ai.cloudProviderSecretPresence.v1', JSON.stringify({ 'c-a': true }));
    const unknownVendor = { ...cloudB, id: 'c-x', vendor: 'elsewhere' };
    const { result, rerender } = renderHook(({ list }) => useReadyCloudProfiles(list), {
      initialProps: { list: [cloudA, cloudB, unknownVendor] },
    });
    expect(result.current.ready.map((p) => p.id)).toEqual(['c-a']);
    act(() => {
      answers.get('c-a')!.resolve(false);
      answers.get('c-b')!.resolve(true);
      answers.get('c-x')!.resolve(true);
    });
    await waitFor(() => expect(result.current.ready.map((p) => p.id)).toEqual(['c-b']));

    answers.clear();
    const cloudC = { ...cloudA, id: 'c-c' };
    rerender({ list: [cloudA, cloudB, unknownVendor, cloudC] });
    expect([...answers.keys()]).toContain('c-c');
    act(() => answers.get('c-c')!.resolve(true));
    await waitFor(() => expect(result.current.ready.map((p) => p.id)).toEqual(['c-b', 'c-c']));
  });
});
