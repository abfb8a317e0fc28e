import { describe, expect, it } from 'vitest';
import type { ConnectionTestResult } from '../../../ai';
import {
  canSaveCloud,
  chooseModel,
  chooseVendor,
  cloudCandidate,
  cloudFormAtOpening,
  customCloudModelValue,
  type CloudFormState,
} from './cloud-form';
import {
  customLocalModelValue,
  downloadRow,
  elapsedText,
  localCandidate,
  localFormAtOpening,
  localPickerGroups,
  localPickerHint,
  localPickerValue,
} from './local-models';
import { checkedLine, cloudLineDetail } from './provider-line';

const cloudProfile = {
  id: 'c1',
  vendor: 'openai',
  keyMasked: 'sk-…abcd',
  model: 'gpt-5.5',
  label: 'Work',
};

describe('the local model picker', () => {
  it('lists an installed recommended model once, under "Installed in Ollama"', () => {
    const groups = localPickerGroups(['llama3.2:3b', 'phi3:mini']);
    expect(groups.installed.map((option) => option.value)).toEqual(['llama3.2:3b', 'phi3:mini']);
    expect(groups.recommended).toEqual([
      { value: 'llama3.1:8b', label: 'Balanced · llama3.1:8b' },
      { value: 'mistral:7b', label: 'Steady · mistral:7b' },
    ]);
  });

  it.each([
    // typed, custom mode, installed, picker value, hint
    ['', false, [], 'llama3.2:3b', 'Fast, good for nudges'],
    ['  mistral:7b ', false, [], 'mistral:7b', 'Another calm general model'],
    ['phi3:mini', false, ['phi3:mini'], 'phi3:mini', 'This model is installed in Ollama.'],
    ['phi3:mini', false, [], customLocalModelValue, 'Use the exact model name shown in Ollama.'],
    ['llama3.1:8b', true, [], customLocalModelValue, 'Use the exact model name shown in Ollama.'],
  ] as const)('%j (custom %s, installed %j) shows %s', (typed, custom, installed, value, hint) => {
    expect(localPickerValue(typed, custom, installed)).toBe(value);
    expect(localPickerHint(value, installed)).toBe(hint);
  });

  it('opens an edited profile with a model that is not recommended in custom mode', () => {
    const profile = { id: 'l1', kind: 'ollama' as const, model: 'phi3:mini', label: 'Mine' };
    expect(localFormAtOpening(profile)).toEqual({
      model: 'phi3:mini',
      customMode: true,
      nickname: 'Mine',
    });
    expect(localFormAtOpening(null)).toEqual({
      model: 'llama3.2:3b',
      customMode: false,
      nickname: '',
    });
  });

  it('stores a blank model and nickname as llama3.2:3b, "Ollama · llama3.2:3b"', () => {
    expect(localCandidate('  ', ' ', null)).toEqual({
      id: 'local-draft',
      kind: 'ollama',
      model: 'llama3.2:3b',
      label: 'Ollama · llama3.2:3b',
    });
  });

  it.each([
    [
      { reachable: true, models: ['llama3.2:3b'] },
      false,
      'llama3.2:3b is already on this device.',
      'Download again',
      true,
    ],
    [
      { reachable: true, models: [] },
      false,
      'llama3.2:3b can be downloaded with Ollama.',
      'Download model',
      true,
    ],
    [
      { reachable: false, models: [] },
      false,
      'Open Ollama before downloading a model.',
      'Download model',
      false,
    ],
    [null, false, 'Open Ollama before downloading a model.', 'Download model', false],
    [
      { reachable: true, models: [] },
      true,
      'llama3.2:3b can be downloaded with Ollama.',
      'Downloading...',
      false,
    ],
  ] as const)(
    'download row for %j (downloading %s)',
    (status, downloading, text, button, enabled) => {
      expect(downloadRow('llama3.2:3b', status, downloading)).toEqual({ text, button, enabled });
    },
  );

  it.each([
    [0, '0:00 elapsed'],
    [59_999, '0:59 elapsed'],
    [61_000, '1:01 elapsed'],
    [600_000, '10:00 elapsed'],
  ])('%i ms reads %s', (ms, text) => {
    expect(elapsedText(ms)).toBe(text);
  });
});

describe('the cloud form', () => {
  it('opens a profile with a model outside the catalog as a custom model, never with its key', () => {
    const state = cloudFormAtOpening({ ...cloudProfile, model: 'gpt-4o-2024' });
    expect(state).toEqual({
      vendor: 'openai',
      choice: customCloudModelValue,
      customModel: 'gpt-4o-2024',
      nickname: 'Work',
      key: '',
    });
  });

  it('switching from OpenAI to Anthropic picks its default model and clears a custom name', () => {
    const custom = chooseModel(
      { ...cloudFormAtOpening(null), customModel: 'my-model' },
      customCloudModelValue,
    );
    expect(custom.customModel).toBe('my-model');
    expect(chooseVendor(custom, 'anthropic')).toMatchObject({
      vendor: 'anthropic',
      choice: 'claude-haiku-4-5-20251001',
      customModel: '',
    });
  });

  it.each([
    // custom name, key, editing, busy, can save
    [null, 'sk-1234567', false, false, true],
    [null, '   ', false, false, false],
    [null, '', true, false, true],
    [null, 'sk-1234567', false, true, false],
    ['  ', 'sk-1234567', false, false, false],
    ['own-model', '', true, false, true],
  ] as const)('custom %j, key %j, editing %s, busy %s: %s', (custom, key, editing, busy, can) => {
    let state: CloudFormState = { ...cloudFormAtOpening(null), key };
    if (custom !== null)
      state = { ...chooseModel(state, customCloudModelValue), customModel: custom };
    expect(canSaveCloud(state, editing, busy)).toBe(can);
  });

  it.each([
    ['a new profile with a 5-character key', null, 'abcde', '•••••', 'OpenAI'],
    ['an edit without a key', cloudProfile, '', 'sk-…abcd', 'Work'],
    ['an edit with a new key', cloudProfile, 'sk-live-0123456789', 'sk-…6789', 'Work'],
    [
      'an edit of a profile without a mask',
      { ...cloudProfile, keyMasked: '' },
      '',
      'saved separately',
      'Work',
    ],
  ] as const)('masks the key of %s', (_case, profile, key, mask, label) => {
    const state = { ...cloudFormAtOpening(profile), key };
    expect(cloudCandidate(state, profile)).toMatchObject({ keyMasked: mask, label });
  });
});

describe('a provider line', () => {
  const result = (fields: Partial<ConnectionTestResult>): ConnectionTestResult => ({
    ok: true,
    providerLabel: 'x',
    checkedAt: new Date(2026, 2, 10, 14, 5).toISOString(),
    latencyMs: 0,
    message: '',
    ...fields,
  });

  it.each([
    [{ latencyMs: 999 }, 'en', 'Checked 2:05 PM · 999 ms'],
    [{ latencyMs: 1000 }, 'en', 'Checked 2:05 PM · 1.0 s'],
    [{ latencyMs: 0 }, 'en', 'Checked 2:05 PM'],
    [{ checkedAt: 'not a time', latencyMs: 12 }, 'en', 'Checked just now · 12 ms'],
    [{ latencyMs: 1250 }, 'es', 'Comprobado: 14:05 · 1,3 s'],
    [{ checkedAt: 'not a time', latencyMs: 12 }, 'es', 'Comprobado: ahora mismo · 12 ms'],
  ] as const)('%j in %s reads %s', (fields, language, line) => {
    expect(checkedLine(result(fields), language)).toBe(line);
  });

  it('says whether the key is in the key store, after the mask and the model', () => {
    expect(cloudLineDetail(cloudProfile, true)).toEqual({
      vendor: 'OpenAI · ',
      mask: 'sk-…abcd',
      rest: ' · gpt-5.5 · saved locally',
    });
    expect(cloudLineDetail({ ...cloudProfile, model: '' }, false).rest).toBe(' · key missing');
    expect(
      cloudLineDetail({ ...cloudProfile, keyMasked: 'saved separately' }, false, 'es'),
    ).toEqual({
      vendor: 'OpenAI · ',
      mask: 'guardada aparte',
      rest: ' · gpt-5.5 · falta la clave',
    });
  });
});
