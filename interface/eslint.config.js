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

// A file `depth` folders below interface/ reaches another layer with exactly `depth` steps up
// (../../ai/... from journal/browser/); fewer steps stay inside its own layer, whose folders may
// share a layer's name (ai/data-tools has a workspace.ts of its own). The ban counts the steps
// instead of matching the name anywhere, and paths with a detour are refused, since they could
// pass any count.
const deepestCounted = 8;
const importBan = (depth, name, message) => ({
  regex: depth > deepestCounted ? `(^|/)${name}(/|$)` : `^(\\.\\./){${depth}}${name}(/|$)`,
  message,
});
const detourBan = {
  regex: '^\\./\\.\\.(/|$)|/\\.(/|$)|(^|/)(?!\\.\\.?(/|$))[^/]+/\\.\\.(/|$)',
  message: 'Write the import path straight, without ./.. or folder/.. detours.',
};

// Radix primitives are wrapped once, in ui/; everything else uses the wrappers.
const radixBan = {
  regex: '^(radix-ui|@radix-ui/.*)$',
  message: 'Use the wrappers in ui/ instead of the Radix primitive.',
};

// One block per depth (layer/*.ts, layer/*/*.ts, ...), and one for anything deeper.
const depths = Array.from({ length: deepestCounted + 1 }, (_, at) => at + 1);
const layerRules = layers.flatMap((layer, index) =>
  depths.map((depth) => ({
    files:
      depth > deepestCounted
        ? [`${layer}/${'*/'.repeat(deepestCounted)}**/*.{ts,tsx}`]
        : [`${layer}/${'*/'.repeat(depth - 1)}*.{ts,tsx}`],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            ...layers
              .slice(index + 1)
              .map((name) =>
                importBan(
                  depth,
                  name,
                  `${layer}/ must not import from ${name}/ (imports flow ${layers.join(' <- ')}).`,
                ),
              ),
            detourBan,
            ...(layer === 'ui' ? [] : [radixBan]),
          ],
        },
      ],
    },
  })),
);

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
