// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  changeTamselStyle,
  readTamselStyle,
  subscribeTamselStyle,
  tamselStyleEvent,
} from './tamsel-style';

const key = 'norv.tamselStyle';

beforeEach(() => localStorage.clear());

describe('companion style', () => {
  it.each([
    [null, { color: 'stone', eyes: 'classic' }],
    ['{not json', { color: 'stone', eyes: 'classic' }],
    ['["moss"]', { color: 'stone', eyes: 'classic' }],
    ['{"color":"moss","eyes":3}', { color: 'moss', eyes: 'classic' }],
    ['{"eyes":"sleepy"}', { color: 'stone', eyes: 'sleepy' }],
  ])('reads %j as %j', (text, style) => {
    if (text !== null) localStorage.setItem(key, text);
    expect(readTamselStyle()).toEqual(style);
  });

  it('merges a change into the stored record and tells the page', () => {
    localStorage.setItem(key, JSON.stringify({ color: 'moss', glow: true }));
    const heard = vi.fn();
    const stop = subscribeTamselStyle(heard);
    const before = readTamselStyle();
    expect(readTamselStyle()).toBe(before);

    expect(changeTamselStyle({ eyes: 'sleepy' })).toEqual({ color: 'moss', eyes: 'sleepy' });
    expect(JSON.parse(localStorage.getItem(key)!)).toEqual({
      color: 'moss',
      glow: true,
      eyes: 'sleepy',
    });
    expect(heard).toHaveBeenCalledTimes(1);

    // Another window of the app changed it.
    window.dispatchEvent(new StorageEvent('storage', { key, newValue: '{"color":"sand"}' }));
    window.dispatchEvent(new StorageEvent('storage', { key: 'norv.theme', newValue: 'dark' }));
    expect(heard).toHaveBeenCalledTimes(2);

    stop();
    window.dispatchEvent(new Event(tamselStyleEvent));
    expect(heard).toHaveBeenCalledTimes(2);
  });
});
