// The theme rules shared by the provider and (copied by hand) public/theme-boot.js.

export type Theme = 'light' | 'dark';

export const themeStorageKey = 'norv.theme';

export function isTheme(value: unknown): value is Theme {
  return value === 'light' || value === 'dark';
}

function systemPrefersDark(): boolean {
  try {
    return (
      typeof window !== 'undefined' && window.matchMedia('(prefers-color-scheme: dark)').matches
    );
  } catch {
    return false;
  }
}

/**
 * The theme the interface opens with. The pre-paint script has already decided when it marked the
 * document dark; starting from that keeps the first paint and the provider in agreement.
 */
export function resolveStartTheme(stored: string | null): Theme {
  if (typeof document === 'undefined') return 'light';
  if (document.documentElement.classList.contains('dark')) return 'dark';
  if (isTheme(stored)) return stored;
  return systemPrefersDark() ? 'dark' : 'light';
}

/** The theme a stored value stands for: itself when it is one, else the system's preference. */
export function storedOrSystemTheme(stored: string | null): Theme {
  if (isTheme(stored)) return stored;
  return systemPrefersDark() ? 'dark' : 'light';
}

export function applyTheme(theme: Theme): void {
  if (typeof document === 'undefined') return;
  const root = document.documentElement;
  root.classList.toggle('dark', theme === 'dark');
  root.style.colorScheme = theme;
}
