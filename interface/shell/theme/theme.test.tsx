import { act, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useTheme } from './theme-context';
import { ThemeProvider } from './ThemeProvider';

function prefersDark(dark: boolean) {
  window.matchMedia = vi.fn().mockReturnValue({ matches: dark }) as never;
}

function Probe() {
  const { theme } = useTheme();
  return <output data-testid="theme">{theme}</output>;
}

const shown = () => screen.getByTestId('theme').textContent;
const root = document.documentElement;

function storageEvent(newValue: string | null) {
  act(() => {
    window.dispatchEvent(new StorageEvent('storage', { key: 'norv.theme', newValue }));
  });
}

beforeEach(() => {
  localStorage.clear();
  root.className = '';
  root.style.colorScheme = '';
  prefersDark(false);
});

describe('ThemeProvider', () => {
  it.each([
    {
      name: 'the pre-paint dark mark wins',
      mark: true,
      stored: 'light',
      system: false,
      expected: 'dark',
    },
    { name: 'a stored theme', mark: false, stored: 'dark', system: false, expected: 'dark' },
    {
      name: 'an unknown stored value falls to the system',
      mark: false,
      stored: 'blue',
      system: true,
      expected: 'dark',
    },
    {
      name: 'nothing stored, light system',
      mark: false,
      stored: null,
      system: false,
      expected: 'light',
    },
  ])('starts from $name', ({ mark, stored, system, expected }) => {
    if (mark) root.classList.add('dark');
    if (stored) localStorage.setItem('norv.theme', stored);
    prefersDark(system);
    render(
      <ThemeProvider>
        <Probe />
      </ThemeProvider>,
    );
    expect(shown()).toBe(expected);
    expect(root.classList.contains('dark')).toBe(expected === 'dark');
    expect(root.style.colorScheme).toBe(expected);
    // Opening never writes the theme; only a choice does.
    expect(localStorage.getItem('norv.theme')).toBe(stored);
  });

  it('follows another window through storage events', () => {
    render(
      <ThemeProvider>
        <Probe />
      </ThemeProvider>,
    );
    storageEvent('dark');
    expect(shown()).toBe('dark');
    expect(root.classList.contains('dark')).toBe(true);
    storageEvent('sepia');
    expect(shown()).toBe('dark');
    storageEvent(null);
    expect(shown()).toBe('light');
  });

  it('refuses to be read outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow('useTheme must be used inside ThemeProvider');
  });
});
