import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Imports flow one way: foundation <- journal <- ai <- shell.
const layerBans = {
  foundation: ['journal', 'ai', 'shell'],
  journal: ['ai', 'shell'],
  ai: ['shell'],
};

const layerRules = Object.entries(layerBans).map(([layer, banned]) => ({
  files: [`${layer}/**/*.{ts,tsx}`],
  rules: {
    'no-restricted-imports': [
      'error',
      {
        patterns: banned.map((name) => ({
          regex: `(^|/)${name}(/|$)`,
          message: `${layer}/ must not import from ${name}/ (imports flow foundation <- journal <- ai <- shell).`,
        })),
      },
    ],
  },
}));

// Every stored value and every outgoing request goes through foundation/.
const sideDoorMessage = 'Use the storage layer or the host bridge in foundation/ instead.';
const sideDoors = {
  files: ['journal/**/*.{ts,tsx}', 'ai/**/*.{ts,tsx}', 'shell/**/*.{ts,tsx}'],
  ignores: ['**/*.test.{ts,tsx}'],
  rules: {
    'no-restricted-globals': [
      'error',
      { name: 'localStorage', message: sideDoorMessage },
      { name: 'sessionStorage', message: sideDoorMessage },
      { name: 'fetch', message: sideDoorMessage },
      { name: 'XMLHttpRequest', message: sideDoorMessage },
    ],
    'no-restricted-properties': [
      'error',
      ...['window', 'globalThis', 'self'].flatMap((object) => [
        { object, property: 'localStorage', message: sideDoorMessage },
        { object, property: 'sessionStorage', message: sideDoorMessage },
        { object, property: 'fetch', message: sideDoorMessage },
      ]),
    ],
  },
};

export default tseslint.config(
  { ignores: ['dist-desktop/**', 'node_modules/**', 'public/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_' },
      ],
      '@typescript-eslint/consistent-type-imports': 'error',
    },
  },
  {
    files: ['e2e/**/*.ts', 'bench/**/*.ts', '*.config.{ts,js}'],
    languageOptions: { globals: { ...globals.node } },
  },
  ...layerRules,
  sideDoors,
);
