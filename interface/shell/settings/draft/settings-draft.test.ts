import { describe, expect, it, vi } from 'vitest';
import {
  defaultChatSettings,
  defaultHelperSettings,
  type ChatSettings,
  type HelperSettings,
} from '../../../ai';
import {
  copyValues,
  draftReducer,
  initialDraftState,
  isDraftDirty,
  writeDraft,
  type DraftAction,
  type DraftState,
} from './settings-draft';

const nudges: HelperSettings = { ...defaultHelperSettings(), providerId: 'l-1' };
const start = (): DraftState =>
  initialDraftState(copyValues({ nudges }, defaultChatSettings(), 'light'));
const run = (state: DraftState, ...actions: DraftAction[]) => actions.reduce(draftReducer, state);
const helper = (change: Partial<HelperSettings>): DraftAction => ({
  type: 'helper',
  id: 'nudges',
  change,
});
const chat = (change: Partial<ChatSettings>): DraftAction => ({ type: 'chat', change });

describe('the settings draft', () => {
  it.each<[string, DraftAction[], boolean]>([
    ['nothing', [], false],
    ['enabled', [helper({ enabled: true })], true],
    ['provider', [helper({ provider: 'cloud' })], true],
    ['provider id', [helper({ providerId: 'l-2' })], true],
    ['provider id dropped', [helper({ providerId: undefined })], true],
    ['scope', [helper({ scope: 'excerpts' })], true],
    ['trigger', [helper({ trigger: 'auto' })], true],
    ['default scope', [chat({ defaultScope: 'relevant' })], true],
    ['preset', [chat({ promptPresetId: 'custom' })], true],
    ['custom prompt', [chat({ customPrompt: 'Be brief.' })], true],
    ['consent mode', [chat({ cloudConsentMode: 'everyMessage' })], true],
    ['limit', [chat({ monthlyTokenLimit: 5 })], true],
    ['theme', [{ type: 'theme', theme: 'dark' }], true],
    ['edited back', [helper({ enabled: true }), helper({ enabled: false })], false],
    [
      'theme back',
      [
        { type: 'theme', theme: 'dark' },
        { type: 'theme', theme: 'light' },
      ],
      false,
    ],
    ['discarded', [helper({ trigger: 'auto' }), { type: 'discard' }], false],
    ['applied', [chat({ monthlyTokenLimit: 5 }), { type: 'applied' }], false],
  ])('%s → dirty %s', (_name, actions, dirty) => {
    expect(isDraftDirty(run(start(), ...actions))).toBe(dirty);
  });

  it('counts a different set of helpers as a change', () => {
    const state = start();
    expect(isDraftDirty({ ...state, draft: { ...state.draft, helpers: {} } })).toBe(true);
  });

  it('never shares records with what it was copied from', () => {
    const source = { nudges: { ...nudges } };
    const state = initialDraftState(copyValues(source, defaultChatSettings(), 'light'));
    run(state, helper({ enabled: true }));
    expect(source.nudges.enabled).toBe(false);
    expect(state.base.helpers.nudges).not.toBe(state.draft.helpers.nudges);
  });

  it('follows stored values only while clean, and always on the first load', () => {
    const stored = { nudges: { ...nudges, providerId: 'l-9' } };
    const clean = run(start(), { type: 'stored', helpers: stored, chat: defaultChatSettings() });
    expect(clean.draft.helpers.nudges?.providerId).toBe('l-9');
    expect(isDraftDirty(clean)).toBe(false);

    const edited = run(start(), helper({ enabled: true }));
    const kept = run(edited, { type: 'stored', helpers: stored, chat: defaultChatSettings() });
    expect(kept).toBe(edited);
    const loaded = run(edited, { type: 'load', helpers: stored, chat: defaultChatSettings() });
    expect(loaded.draft.helpers.nudges).toMatchObject({ enabled: false, providerId: 'l-9' });
  });

  it('follows the live theme only while the draft theme was untouched', () => {
    const followed = run(start(), { type: 'liveTheme', theme: 'dark' });
    expect([followed.base.theme, followed.draft.theme, isDraftDirty(followed)]).toEqual([
      'dark',
      'dark',
      false,
    ]);
    // The page's toggle chose dark; the sidebar then goes dark too: the page is clean again.
    const chosen = run(
      start(),
      { type: 'theme', theme: 'dark' },
      { type: 'liveTheme', theme: 'dark' },
    );
    expect(isDraftDirty(chosen)).toBe(false);
    // The page chose dark, the live theme went dark and back to light: the choice stays.
    const kept = run(
      start(),
      { type: 'theme', theme: 'dark' },
      { type: 'liveTheme', theme: 'dark' },
      { type: 'theme', theme: 'light' },
      { type: 'liveTheme', theme: 'light' },
    );
    expect([kept.base.theme, kept.draft.theme]).toEqual(['light', 'light']);
  });

  it('writes only what changed, the provider kind before the profile', () => {
    const calls: string[] = [];
    const record =
      (name: string) =>
      (...args: unknown[]) =>
        calls.push(`${name} ${args.join(' ')}`);
    const prefs = {
      setHelperEnabled: record('enabled'),
      setHelperProvider: record('provider'),
      setHelperProviderId: record('providerId'),
      setHelperScope: record('scope'),
      setHelperTrigger: record('trigger'),
      setChatDefaultScope: record('defaultScope'),
      setChatPromptPreset: record('preset'),
      setChatCustomPrompt: record('custom'),
      setChatCloudConsentMode: record('consent'),
      setChatMonthlyTokenLimit: record('limit'),
    };
    const setTheme = vi.fn();
    writeDraft(
      run(
        start(),
        helper({ provider: 'cloud', providerId: 'c-2', enabled: true }),
        chat({ monthlyTokenLimit: 2000 }),
      ),
      prefs,
      setTheme,
    );
    expect(calls).toEqual([
      'provider nudges cloud',
      'providerId nudges c-2',
      'enabled nudges true',
      'limit 2000',
    ]);
    expect(setTheme).not.toHaveBeenCalled();

    calls.length = 0;
    // No cloud profile: the kind is set (the store finds none) and no empty id is written.
    writeDraft(
      run(start(), helper({ provider: 'cloud', providerId: undefined }), {
        type: 'theme',
        theme: 'dark',
      }),
      prefs,
      setTheme,
    );
    expect(calls).toEqual(['provider nudges cloud']);
    expect(setTheme).toHaveBeenCalledWith('dark');
  });
});
