import { describe, expect, it } from 'vitest';
import { dateLineFor, greetingFor } from './greeting';

describe('greeting', () => {
  it.each([
    ['00:00', 'Good night.'],
    ['04:59', 'Good night.'],
    ['05:00', 'Good morning.'],
    ['11:59', 'Good morning.'],
    ['12:00', 'Good afternoon.'],
    ['17:59', 'Good afternoon.'],
    ['18:00', 'Good evening.'],
    ['23:59', 'Good evening.'],
  ])('at %s says %s', (time, expected) => {
    const [hours, minutes] = time.split(':').map(Number);
    expect(greetingFor(new Date(2020, 11, 14, hours, minutes))).toBe(expected);
  });

  it('writes the date line in upper case in the interface language', () => {
    expect(dateLineFor(new Date(2020, 11, 14, 9))).toBe('MONDAY, DECEMBER 14');
    expect(dateLineFor(new Date(2020, 11, 14, 9), 'es')).toBe('LUNES, 14 DE DICIEMBRE');
    expect(greetingFor(new Date(2020, 11, 14, 9), 'es')).toBe('Buenos días.');
  });
});
