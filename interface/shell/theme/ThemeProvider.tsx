import { useCallback, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import {
  onLocalTextChange,
  readLocalText,
  readStoredText,
  writeLocalText,
  writeStoredText,
} from '../../foundation';
import { ThemeContext, type ThemeContextValue } from './theme-context';
import {
  applyTheme,
  isTheme,
  resolveStartTheme,
  storedOrSystemTheme,
  themeStorageKey,
  type Theme,
} from './theme-rules';

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [theme, setThemeState] = useState<Theme>(() =>
    resolveStartTheme(readLocalText(themeStorageKey)),
  );

  // Applied before paint, so a change never shows a frame in the old colours.
  useLayoutEffect(() => applyTheme(theme), [theme]);

  // Another window of this origin changed the theme.
  useLayoutEffect(
    () =>
      onLocalTextChange(themeStorageKey, (value) => {
        if (value === null) setThemeState('light');
        else if (isTheme(value)) setThemeState(value);
      }),
    [],
  );

  const setTheme = useCallback((next: Theme) => {
    setThemeState(next);
    applyTheme(next);
    // Local storage is what the pre-paint script reads at the next start; the storage layer
    // keeps the vault's copy (and the export) in step.
    writeLocalText(themeStorageKey, next);
    writeStoredText(themeStorageKey, next);
  }, []);

  const followStored = useCallback(() => {
    const next = storedOrSystemTheme(readStoredText(themeStorageKey));
    setThemeState(next);
    applyTheme(next);
  }, []);

  const value = useMemo<ThemeContextValue>(
    () => ({
      theme,
      setTheme,
      followStored,
      toggle: () => setTheme(theme === 'dark' ? 'light' : 'dark'),
    }),
    [theme, setTheme, followStored],
  );

  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}
