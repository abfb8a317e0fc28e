import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Imports flow one way: foundation <- ui <- journal <- ai <- workspace <- shell.
//   foundation: bridge, storage layer, start-up
//   ui:         the shared interface kit (primitives, text field, language)
//   journal, ai: their models, stores and screens
//   workspace:  tools over the whole workspace (bringing journals in from other apps)
//   shell:      routes, providers, frame and the app's own screens
const layers = ['foundation', 'ui', 'journal', 'ai', 'workspace', 'shell'];

// A layer is reached by climbing out of one's own folder: ../../ai/..., never ./workspace.
// ai/data-tools has a workspace.ts of its own one folder up: the workspace layer is at least
// two folders away from any file that could reach it.
const importBan = (name, message) => ({
  regex: name === 'workspace' ? `^(\\.\\./){2,}${name}(/|$)` : `^(\\.\\./)+${name}(/|$)`,
  message,
});

// Radix primitives are wrapped once, in ui/; everything else uses the wrappers.
const radixBan = {
  regex: '^(radix-ui|@radix-ui/.*)$',
  message: 'Use the wrappers in ui/ instead of the Radix primitive.',
};

const layerRules = layers.map((layer, index) => ({
  files: [`${layer}/**/*.{ts,tsx}`],
  rules: {
    'no-restricted-imports': [
      'error',
      {
        patterns: [
          ...layers
            .slice(index + 1)
            .map((name) =>
              importBan(
                name,
                `${layer}/ must not import from ${name}/ (imports flow ${layers.join(' <- ')}).`,
              ),
            ),
          ...(layer === 'ui' ? [] : [radixBan]),
        ],
      },
    ],
  },
}));

// Every stored value and every outgoing request goes through foundation/.
const sideDoorMessage = 'Use the storage layer or the host bridge in foundation/ instead.';
const sideDoors = {
  files: layers.filter((name) => name !== 'foundation').map((name) => `${name}/**/*.{ts,tsx}`),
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
