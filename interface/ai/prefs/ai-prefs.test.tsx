import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAiPrefs, type AiPrefsStore } from './ai-prefs-context';
import { AiPrefsProvider } from './AiPrefsProvider';
import { maskProviderKey } from './key-mask';

const key = 'norv.aiPrefs';
const secret = 'sk-live-0123456789abcdef';
// Every store value a probe was drawn with, newest last.
const seen: AiPrefsStore[] = [];
const latest = () => seen.at(-1)!;

function Probe({ onClick }: { onClick?: (store: AiPrefsStore) => void }) {
  const store = useAiPrefs();
  seen.push(store);
  return (
    <button type="button" onClick={() => onClick?.(store)}>
      {store.ready ? 'ready' : 'loading'}
    </button>
  );
}

function stored(): Record<string, unknown> {
  return JSON.parse(localStorage.getItem(key)!) as Record<string, unknown>;
}

beforeEach(() => {
  localStorage.clear();
  seen.length = 0;
});

describe('AiPrefsProvider', () => {
  it('loads once after mounting, then writes every change of one event, keeping unknown members', async () => {
    localStorage.setItem(
      key,
      JSON.stringify({ features: { nudges: 'local' }, chat: { defaultScope: 'wholeJournal' } }),
    );
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    let added = '';
    render(
      <AiPrefsProvider>
        <Probe
          onClick={(prefs) => {
            const profile = prefs.addCloudProvider({
              vendor: 'openai',
              keyMasked: maskProviderKey(secret),
              model: '',
              label: '',
            });
            added = profile.id;
            prefs.setHelperProvider('nudges', 'cloud');
            prefs.setChatMonthlyTokenLimit(2.6);
          }}
        />
      </AiPrefsProvider>,
    );
    expect(seen[0]!.ready).toBe(false);
    fireEvent.click(await screen.findByRole('button', { name: 'ready' }));
    expect(setItem.mock.calls.every(([name]) => name === key)).toBe(true);
    expect(setItem).toHaveBeenCalledTimes(3);

    const record = stored();
    expect(record.features).toEqual({ nudges: 'local' });
    expect(record.helpers).toEqual({
      nudges: {
        enabled: true,
        provider: 'cloud',
        providerId: added,
        scope: 'themes',
        trigger: 'manual',
      },
    });
    expect(record.chat).toMatchObject({ defaultScope: 'relevant', monthlyTokenLimit: 3 });
    expect(localStorage.getItem(key)).not.toContain(secret);
    expect(latest().prefs).toEqual(record);
  });

  it('applies nothing before the record has loaded', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const addFailures: unknown[] = [];
    function Early() {
      const prefs = useAiPrefs();
      if (!prefs.ready && addFailures.length === 0) {
        prefs.setHelperEnabled('nudges', true);
        prefs.reset();
        try {
          prefs.addLocalProvider({ model: 'phi3', label: '' });
        } catch (reason) {
          addFailures.push(reason);
        }
      }
      return null;
    }
    localStorage.setItem(key, JSON.stringify({ setupCompleted: true }));
    render(
      <AiPrefsProvider>
        <Early />
        <Probe />
      </AiPrefsProvider>,
    );
    expect(addFailures[0]).toBeInstanceOf(Error);
    expect(warn).toHaveBeenCalled();
    expect(stored()).toEqual({ setupCompleted: true });
    expect(latest().prefs.helpers.nudges.enabled).toBe(false);
    expect(latest().prefs.localProviders).toEqual([]);
  });

  it('reloads what was written behind its back, and resets to the defaults', async () => {
    localStorage.setItem(key, JSON.stringify({ setupCompleted: true, extra: 1 }));
    render(
      <AiPrefsProvider>
        <Probe />
      </AiPrefsProvider>,
    );
    await screen.findByRole('button', { name: 'ready' });
    expect(latest().setupCompleted).toBe(true);

    localStorage.setItem(key, JSON.stringify({ requests: [{ id: 'r', featureId: 'chat' }] }));
    act(() => latest().reload());
    expect(latest().setupCompleted).toBe(false);
    expect(latest().prefs.requests).toHaveLength(1);

    act(() => latest().reset());
    expect(stored()).toEqual({
      helpers: {
        nudges: { enabled: false, provider: 'local', scope: 'themes', trigger: 'manual' },
      },
      chat: {
        defaultScope: 'last30Days',
        promptPresetId: 'gentleReflection',
        customPrompt: '',
        cloudConsentMode: 'perSession',
        monthlyTokenLimit: 100000,
      },
      localProviders: [],
      cloudProviders: [],
      requests: [],
      setupCompleted: false,
    });
  });

  it('refuses to be read outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow('useAiPrefs must be used inside AiPrefsProvider');
  });
});
