import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Select } from './select';

const options = [
  { value: 'newest', label: 'Newest first' },
  { value: 'oldest', label: 'Oldest first' },
  { value: 'updatedNewest', label: 'Recently edited' },
  { value: 'title', label: 'Title' },
];

function Harness({ onChange }: { onChange(value: string): void }) {
  const [value, setValue] = useState('oldest');
  return (
    <>
      <Select
        label="Sort"
        value={value}
        options={options}
        onValueChange={(next) => {
          onChange(next);
          setValue(next);
        }}
      />
      <button type="button">Elsewhere</button>
    </>
  );
}

afterEach(cleanup);

const trigger = () => screen.getByRole('combobox', { name: 'Sort' });
const list = () => screen.getByRole('listbox', { name: 'Sort' });
const active = () => document.getElementById(list().getAttribute('aria-activedescendant') ?? '');

describe('select', () => {
  it('opens on the chosen option, moves with the keys and chooses with Enter', () => {
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    expect(trigger()?.textContent).toBe('Oldest first');
    expect(trigger().getAttribute('aria-expanded')).toBe('false');

    fireEvent.keyDown(trigger(), { key: 'ArrowDown' });
    expect(trigger().getAttribute('aria-expanded')).toBe('true');
    expect(document.activeElement).toBe(list());
    expect(active()?.textContent).toBe('Oldest first');
    expect(screen.getByRole('option', { name: 'Oldest first' }).getAttribute('aria-selected')).toBe(
      'true',
    );

    for (const [key, expected] of [
      ['ArrowDown', 'Recently edited'],
      ['End', 'Title'],
      ['ArrowDown', 'Title'],
      ['Home', 'Newest first'],
      ['ArrowUp', 'Newest first'],
      ['r', 'Recently edited'],
    ] as const) {
      fireEvent.keyDown(list(), { key });
      expect(active()?.textContent, key).toBe(expected);
    }
    fireEvent.keyDown(list(), { key: 'Enter' });
    expect(onChange).toHaveBeenCalledExactlyOnceWith('updatedNewest');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(trigger()?.textContent).toBe('Recently edited');
  });

  it('chooses with a click, and closes on Escape without a change', () => {
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    fireEvent.click(trigger());
    fireEvent.keyDown(list(), { key: 'ArrowDown' });
    fireEvent.keyDown(list(), { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(onChange).not.toHaveBeenCalled();

    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole('option', { name: 'Title' }));
    expect(onChange).toHaveBeenCalledExactlyOnceWith('title');
    // Choosing what is already chosen only closes the list.
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole('option', { name: 'Title' }));
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('leaves the rest of the page alone while open', () => {
    render(<Harness onChange={vi.fn()} />);
    fireEvent.click(trigger());
    const elsewhere = screen.getByRole('button', { name: 'Elsewhere' });
    expect(elsewhere.closest('[aria-hidden="true"]')).toBeNull();
    expect(document.body.style.pointerEvents).not.toBe('none');
  });
});
