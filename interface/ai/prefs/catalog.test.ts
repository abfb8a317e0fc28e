import { describe, expect, it } from 'vitest';
import { normaliseAiPrefs } from './ai-prefs-normalise';
import { cloudVendors, modelCatalogs, nudgePrivacyText, promptPresets } from './catalog';
import {
  catalogModel,
  chatInstruction,
  cloudProfileModel,
  defaultLocalLabel,
  defaultVendorModel,
  isUsableCloudProfile,
  profileOfChatPick,
  resolveHelperProvider,
  vendorCatalog,
  vendorLabel,
} from './catalog-operations';
import { maskProviderKey } from './key-mask';

describe('vendor catalog', () => {
  // The host falls back to these same models when a profile names none, so the two must agree.
  it.each([
    ['openai', 'OpenAI', 'gpt-5.4-mini'],
    ['anthropic', 'Anthropic', 'claude-haiku-4-5-20251001'],
    ['google', 'Google', 'gemini-2.5-flash'],
    ['groq', 'Groq', 'llama-3.1-8b-instant'],
    ['deepinfra', 'DeepInfra', 'deepseek-ai/DeepSeek-V3'],
    ['mistral', 'Mistral', 'mistral-small-latest'],
    ['openrouter', 'OpenRouter', 'openai/gpt-5.2'],
    ['together', 'Together AI', 'MiniMaxAI/MiniMax-M3'],
  ])('%s is "%s" and lists %s', (vendor, label, hostDefault) => {
    expect(vendorLabel(vendor)).toBe(label);
    expect(vendorCatalog(vendor).map((model) => model.id)).toContain(hostDefault);
  });

  it('keeps the vendors in display order, each with a default first in its catalog', () => {
    expect(cloudVendors.map((vendor) => vendor.id)).toEqual(Object.keys(modelCatalogs));
    expect(defaultVendorModel('openai')).toBe('gpt-5.4-mini');
    expect(defaultVendorModel('google')).toBe('gemini-3.1-flash-lite');
  });

  it.each([
    ['  gpt-5.5 ', 'GPT-5.5'],
    ['', undefined],
    ['   ', undefined],
    ['gpt-4', undefined],
    ['claude-sonnet-5', undefined],
  ])('finds the openai catalog row of %j', (id, label) => {
    expect(catalogModel('openai', id)?.label).toBe(label);
  });

  it('treats a vendor it does not know as having no models and no usable profile', () => {
    expect(vendorCatalog('cohere')).toEqual([]);
    expect(vendorLabel('cohere')).toBe('cohere');
    expect(cloudProfileModel({ id: 'c', vendor: 'cohere', keyMasked: '', label: '' })).toBe('');
    expect(isUsableCloudProfile({ id: 'c', vendor: 'cohere' })).toBe(false);
    expect(isUsableCloudProfile({ id: 'has space', vendor: 'groq' })).toBe(false);
    expect(isUsableCloudProfile({ id: 'c-1_b', vendor: 'groq' })).toBe(true);
  });

  it.each([
    [undefined, 'mistral-small-latest'],
    ['  ', 'mistral-small-latest'],
    [' open-mistral-nemo ', 'open-mistral-nemo'],
  ])('sends model %j of a cloud profile as %s', (model, expected) => {
    expect(
      cloudProfileModel({ id: 'm', vendor: 'mistral', keyMasked: '', label: 'M', model }),
    ).toBe(expected);
  });
});

describe('texts', () => {
  it.each([
    ['', 'Ollama · llama3'],
    ['  ', 'Ollama · llama3'],
    ['phi3', 'Ollama · phi3'],
  ])('labels a local model %j "%s"', (model, label) => {
    expect(defaultLocalLabel(model)).toBe(label);
  });

  const first = promptPresets[0]!.instruction;
  it.each([
    [{ promptPresetId: 'weeklyReview', customPrompt: 'ignored' }, promptPresets[2]!.instruction],
    [{ promptPresetId: 'custom', customPrompt: '  Be brief.  ' }, 'Be brief.'],
    [{ promptPresetId: 'custom', customPrompt: '   ' }, first],
    [{ promptPresetId: 'retired', customPrompt: '' }, first],
  ] as const)('gives the chat instruction of %j', (chat, expected) => {
    expect(chatInstruction(chat as never)).toBe(expected);
  });

  it.each([
    ['sk-abcdefghij', 'sk-…ghij'],
    ['  sk-abcdefghij  ', 'sk-…ghij'],
    ['abc', '•••'],
    ['abcdef', '••••••'],
    ['abcdefg', '•••••••'],
    ['abcdefghij', '••••••••••'],
    ['abcdefghijk', 'abc…hijk'],
    ['', ''],
  ])('masks %j as %j', (key, masked) => {
    expect(maskProviderKey(key)).toBe(masked);
  });

  it('says what nudges send for each scope and provider', () => {
    expect(nudgePrivacyText('themes', 'cloud')).toMatch(/^No journal text is sent/);
    expect(nudgePrivacyText('excerpts', 'local')).toMatch(/Nothing leaves this device\.$/);
  });
});

describe('resolution', () => {
  const prefs = (nudges: object) =>
    normaliseAiPrefs({
      helpers: { nudges: { enabled: true, ...nudges } },
      localProviders: [
        { id: 'l1', kind: 'ollama', model: '', label: 'One' },
        { id: 'l2', kind: 'ollama', model: 'phi3', label: 'Two' },
      ],
      cloudProviders: [
        { id: 'future', vendor: 'cohere', keyMasked: '•••', label: 'Cohere' },
        { id: 'c2', vendor: 'groq', keyMasked: '•••', label: 'Groq' },
        { id: 'c3', vendor: 'openai', keyMasked: '•••', label: 'OpenAI' },
      ],
    });
  const keyed =
    (...ids: string[]) =>
    (id: string) =>
      ids.includes(id);

  it.each([
    ['the named local profile', { provider: 'local', providerId: 'l2' }, keyed(), 'l2'],
    [
      'the first local one when it is gone',
      { provider: 'local', providerId: 'gone' },
      keyed(),
      'l1',
    ],
    ['the named cloud profile', { provider: 'cloud', providerId: 'c3' }, keyed('c2', 'c3'), 'c3'],
    [
      'the first ready one for a gone profile',
      { provider: 'cloud', providerId: 'gone' },
      keyed('c3'),
      'c3',
    ],
    [
      'the first ready one for an unknown vendor',
      { provider: 'cloud', providerId: 'future' },
      keyed('c2'),
      'c2',
    ],
    [
      'the first ready one for a profile without a key',
      { provider: 'cloud', providerId: 'c2' },
      keyed('c3'),
      'c3',
    ],
    ['the first ready one when none is named', { provider: 'cloud' }, keyed('c3'), 'c3'],
    [
      'the named one when no profile has a key',
      { provider: 'cloud', providerId: 'c3' },
      keyed(),
      'c3',
    ],
    [
      'a known one when nothing is ready',
      { provider: 'cloud', providerId: 'future' },
      keyed(),
      'c2',
    ],
  ])('resolves to %s', (_name, nudges, hasKey, id) => {
    const resolved = resolveHelperProvider(prefs(nudges), 'nudges', hasKey);
    expect(resolved.entry?.id).toBe(id);
  });

  it('resolves to none without a profile the helper can use', () => {
    const record = normaliseAiPrefs({
      helpers: { nudges: { enabled: true, provider: 'cloud', providerId: 'future' } },
      cloudProviders: [{ id: 'future', vendor: 'cohere', keyMasked: '•••', label: 'Cohere' }],
    });
    expect(resolveHelperProvider(record, 'nudges')).toEqual({ kind: 'cloud', entry: null });
  });

  it('finds the profile of a chat pick in the list of its kind only', () => {
    const record = prefs({});
    expect(profileOfChatPick(record, { kind: 'local', id: 'l2' }).entry?.label).toBe('Two');
    expect(profileOfChatPick(record, { kind: 'cloud', id: 'l2' }).entry).toBeNull();
    expect(profileOfChatPick(record, { kind: 'cloud', id: 'future' }).entry).toBeNull();
    expect(profileOfChatPick(record, { kind: 'cloud', id: 'c2' }).entry).toMatchObject({
      vendor: 'groq',
    });
  });
});
