import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAiPrefs } from './ai-prefs-context';
import { normaliseAiPrefs } from './ai-prefs-normalise';
import { AiPrefsProvider } from './AiPrefsProvider';

const seen: Array<{ ready: boolean; setupCompleted: boolean }> = [];

function Probe() {
  const { ready, setupCompleted, completeSetup } = useAiPrefs();
  seen.push({ ready, setupCompleted });
  return (
    <button type="button" onClick={completeSetup}>
      {ready ? 'ready' : 'loading'}
    </button>
  );
}

beforeEach(() => {
  localStorage.clear();
  seen.length = 0;
});

describe('AiPrefsProvider', () => {
  it('loads once after mounting, then writes the whole record keeping unknown members', async () => {
    const stored = {
      setupCompleted: false,
      features: { nudges: 'cloud' },
      requests: [{ id: 'r1', featureId: 'chat' }],
    };
    localStorage.setItem('norv.aiPrefs', JSON.stringify(stored));
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    render(
      <AiPrefsProvider>
        <Probe />
      </AiPrefsProvider>,
    );
    expect(seen[0]).toEqual({ ready: false, setupCompleted: false });
    fireEvent.click(await screen.findByRole('button', { name: 'ready' }));
    // Nothing was written while loading; the one write is the change.
    expect(setItem).toHaveBeenCalledTimes(1);
    expect(JSON.parse(localStorage.getItem('norv.aiPrefs')!)).toMatchObject({
      ...stored,
      setupCompleted: true,
    });
    expect(seen.at(-1)).toEqual({ ready: true, setupCompleted: true });
  });

  it.each([
    [null, false],
    ['not an object', false],
    [[true], false],
    [{ setupCompleted: 'yes' }, false],
    [{ setupCompleted: true }, true],
  ])('reads %j as setupCompleted %s', (stored, expected) => {
    expect(normaliseAiPrefs(stored).setupCompleted).toBe(expected);
  });

  it('refuses to be read outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow('useAiPrefs must be used inside AiPrefsProvider');
  });
});
