import { describe, expect, it } from 'vitest';
import { defaultAiPrefs, type HelperSettings } from '../prefs';
import {
  nudgeCloudLabel,
  nudgeStatusText,
  privacyBadgeView,
  quietLine,
  tamselStatusLabel,
} from './nudge-view';

const helper = (fields: Partial<HelperSettings>): HelperSettings => ({
  enabled: true,
  provider: 'local',
  scope: 'themes',
  trigger: 'manual',
  ...fields,
});

describe('what Tamsel says about the nudge settings', () => {
  it.each([
    [
      { provider: 'cloud', scope: 'excerpts', trigger: 'auto' },
      'Sends excerpt to Work · asks first',
      'Auto nudges will ask before sending an excerpt to Work.',
    ],
    [
      { provider: 'cloud', scope: 'excerpts', trigger: 'manual' },
      'Sends excerpt to Work · asks first',
      'Tapping Tamsel will ask before sending an excerpt of what you wrote to Work.',
    ],
    [
      { provider: 'cloud', scope: 'themes', trigger: 'auto' },
      'No journal text sent to Work · asks first',
      'Themes-only cloud nudges send no journal text. Tamsel asks before contacting Work.',
    ],
    [
      { provider: 'local', scope: 'excerpts' },
      'Stays on this device',
      'Nudges run on your own machine. Nothing leaves your device.',
    ],
  ] as const)('badge for %j', (fields, text, tooltip) => {
    expect(privacyBadgeView(helper(fields), 'Work')).toEqual({ text, tooltip });
  });

  it.each([
    [{ enabled: false }, false, 'Nudges are off', 'Off'],
    [{ trigger: 'auto' }, true, 'Thinking quietly...', 'On · Automatic · Local · Themes'],
    [
      { trigger: 'auto', provider: 'cloud' },
      false,
      'Listening quietly · Cloud',
      'On · Automatic · Cloud · Themes',
    ],
    [
      { scope: 'excerpts' },
      false,
      'Tap for a nudge · Local',
      'On · Only when asked · Local · Moments',
    ],
    [
      { provider: 'cloud' },
      false,
      'Tap for a nudge · Cloud',
      'On · Only when asked · Cloud · Themes',
    ],
  ] as const)('status for %j (busy %s)', (fields, busy, label, status) => {
    expect(tamselStatusLabel(helper(fields), busy)).toBe(label);
    expect(nudgeStatusText(helper(fields))).toBe(status);
  });

  it.each([
    [
      { trigger: 'auto', provider: 'cloud' },
      'He may chime in on his own. Cloud still asks before sending each time.',
    ],
    [{ trigger: 'auto' }, 'He may chime in on his own, fully on your device.'],
    [
      { enabled: false, trigger: 'auto' },
      'He only speaks when you tap him — and only if nudges are on.',
    ],
  ] as const)('popover line for %j', (fields, line) => {
    expect(quietLine(helper(fields))).toBe(line);
  });

  it('names the cloud profile a nudge goes to, as the request resolves it, else "Cloud"', () => {
    const withNudges = (providerId: string) => ({
      ...defaultAiPrefs(),
      helpers: {
        ...defaultAiPrefs().helpers,
        nudges: helper({ enabled: true, provider: 'cloud', providerId }),
      },
      cloudProviders: [
        { id: 'a', vendor: 'openai', keyMasked: '•', label: 'First' },
        { id: 'b', vendor: 'groq', keyMasked: '•', label: 'Second' },
      ],
    });
    const keyed =
      (...ids: string[]) =>
      (id: string) =>
        ids.includes(id);
    expect(nudgeCloudLabel(withNudges('b'), keyed('a', 'b'))).toBe('Second');
    expect(nudgeCloudLabel(withNudges('gone'), keyed('a', 'b'))).toBe('First');
    // The chosen profile lost its key: the nudge goes to the one that has one, and says so.
    expect(nudgeCloudLabel(withNudges('a'), keyed('b'))).toBe('Second');
    expect(nudgeCloudLabel(defaultAiPrefs(), keyed())).toBe('Cloud');
  });
});
