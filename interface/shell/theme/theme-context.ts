import { createContext, useContext } from 'react';
import type { Theme } from './theme-rules';

export interface ThemeContextValue {
  theme: Theme;
  setTheme(theme: Theme): void;
  /** Shows the theme storage holds now (the system's when none), without writing anything. */
  followStored(): void;
  toggle(): void;
}

export const ThemeContext = createContext<ThemeContextValue | null>(null);

export function useTheme(): ThemeContextValue {
  const value = useContext(ThemeContext);
  if (!value) throw new Error('useTheme must be used inside ThemeProvider');
  return value;
}
