import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AiPrefsProvider, useAiPrefs } from '../../../ai';
import { ThemeProvider, useTheme } from '../../theme';
import { justSavedMs, SettingsDraftProvider, useSettingsDraft, type SettingsDraft } from '.';

interface Stored {
  helpers: { nudges: object };
  chat: { monthlyTokenLimit: number };
}
const stored = () => JSON.parse(localStorage.getItem('norv.aiPrefs') ?? 'null') as Stored;

function wrapper({ children }: { children: ReactNode }) {
  return (
    <ThemeProvider>
      <AiPrefsProvider>
        <SettingsDraftProvider>{children}</SettingsDraftProvider>
      </AiPrefsProvider>
    </ThemeProvider>
  );
}

let current: () => {
  draft: SettingsDraft;
  live: ReturnType<typeof useTheme>;
  prefs: ReturnType<typeof useAiPrefs>;
};
function mount() {
  const { result } = renderHook(
    () => ({ draft: useSettingsDraft(), live: useTheme(), prefs: useAiPrefs() }),
    { wrapper },
  );
  current = () => result.current;
}
const draft = () => current().draft;
const state = () => (draft().isDirty ? 'dirty' : draft().justSaved ? 'saved' : 'clean');

beforeEach(() => {
  localStorage.clear();
  document.documentElement.className = '';
  localStorage.setItem('norv.theme', 'light');
  localStorage.setItem(
    'norv.aiPrefs',
    JSON.stringify({
      setupCompleted: true,
      localProviders: [{ id: 'l-1', kind: 'ollama', model: 'llama3', label: 'Ollama · llama3' }],
      cloudProviders: [
        { id: 'c-1', vendor: 'openai', keyMasked: 'sk-…1234', label: 'OpenAI' },
        { id: 'c-2', vendor: 'groq', keyMasked: 'gsk…5678', label: 'Groq' },
      ],
    }),
  );
});

afterEach(() => {
  vi.useRealTimers();
});

describe('SettingsDraftProvider', () => {
  it('says where it must be used', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSettingsDraft())).toThrow(
      'useSettingsDraft must be used inside SettingsDraftProvider',
    );
  });

  it('stores nothing until apply, then every change, and shows "saved" for 1600 ms', () => {
    vi.useFakeTimers();
    mount();
    const before = localStorage.getItem('norv.aiPrefs');
    act(() => {
      draft().setHelperEnabled('nudges', true);
      draft().setHelperProvider('nudges', 'cloud');
      draft().setHelperProviderId('nudges', 'c-2');
      draft().setHelperTrigger('nudges', 'auto');
      draft().setChatMonthlyTokenLimit(2.6);
      draft().setChatMonthlyTokenLimit(Number.NaN);
      draft().setDraftTheme('dark');
    });
    expect(state()).toBe('dirty');
    expect(draft().draftChat.monthlyTokenLimit).toBe(3);
    expect(localStorage.getItem('norv.aiPrefs')).toBe(before);
    expect(document.documentElement.classList.contains('dark')).toBe(false);

    act(() => draft().apply());
    expect(stored().helpers.nudges).toMatchObject({
      enabled: true,
      provider: 'cloud',
      providerId: 'c-2',
      trigger: 'auto',
      scope: 'themes',
    });
    expect(stored().chat.monthlyTokenLimit).toBe(3);
    expect(localStorage.getItem('norv.theme')).toBe('dark');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(state()).toBe('saved');

    act(() => vi.advanceTimersByTime(justSavedMs - 100));
    // A second apply starts the 1600 ms again.
    act(() => draft().apply());
    act(() => vi.advanceTimersByTime(justSavedMs - 1));
    expect(state()).toBe('saved');
    act(() => vi.advanceTimersByTime(1));
    expect(state()).toBe('clean');
  });

  it('points a helper at the first profile of the chosen kind, and discards back to the stored', () => {
    mount();
    act(() => draft().setHelperProvider('nudges', 'cloud'));
    expect(draft().draftHelpers.nudges).toMatchObject({ provider: 'cloud', providerId: 'c-1' });
    act(() => draft().setChatCustomPrompt('Be brief.'));
    act(() => draft().discard());
    expect(draft().draftHelpers.nudges).toMatchObject({ provider: 'local', providerId: 'l-1' });
    expect(draft().draftChat.customPrompt).toBe('');
    expect(state()).toBe('clean');
  });

  it('follows the sidebar theme and stored changes while clean, and keeps edits otherwise', () => {
    mount();
    act(() => current().live.toggle());
    expect([draft().draftTheme, state()]).toEqual(['dark', 'clean']);

    // Removing the profile nudges use moves them in the store; the clean draft follows.
    act(() => current().prefs.removeLocalProvider('l-1'));
    expect(draft().draftHelpers.nudges?.providerId).toBeUndefined();
    expect(state()).toBe('clean');

    act(() => draft().setDraftTheme('light'));
    act(() => current().prefs.setHelperScope('nudges', 'excerpts'));
    expect(draft().draftHelpers.nudges?.scope).toBe('themes');
    // The page's own choice survives the sidebar's toggle; the base follows it.
    act(() => current().live.toggle());
    expect([draft().draftTheme, draft().baseTheme, state()]).toEqual(['light', 'light', 'clean']);
  });
});
