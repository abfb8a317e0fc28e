export { ThemeProvider } from './ThemeProvider';
export { useTheme, type ThemeContextValue } from './theme-context';
export { applyTheme, isTheme, resolveStartTheme, themeStorageKey, type Theme } from './theme-rules';
