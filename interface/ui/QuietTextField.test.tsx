import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { QuietTextField, type QuietTextFieldProps } from './QuietTextField';

type Extra = Partial<Omit<QuietTextFieldProps, 'value' | 'onChange' | 'label'>>;

function Harness({
  initial = '',
  onValue,
  ...props
}: Extra & { initial?: string; onValue?: (v: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <QuietTextField
        label="Field"
        value={value}
        onChange={(next) => {
          setValue(next);
          onValue?.(next);
        }}
        {...props}
      />
      <output data-testid="value">{value}</output>
      <button type="button">elsewhere</button>
    </>
  );
}

const box = () => screen.getByRole('textbox', { name: 'Field' });
const value = () => screen.getByTestId('value').textContent;
const activate = () => fireEvent.pointerDown(box());
const press = (key: string, init: KeyboardEventInit = {}) =>
  fireEvent.keyDown(window, { key, ...init });
const paste = (text: string) => {
  const event = new Event('paste', { bubbles: true, cancelable: true });
  Object.assign(event, { clipboardData: { getData: () => text } });
  act(() => {
    window.dispatchEvent(event);
  });
};

afterEach(() => vi.useRealTimers());

describe('QuietTextField', () => {
  it('types only while active, and Escape ends it', () => {
    render(<Harness />);
    press('x');
    expect(value()).toBe('');
    activate();
    press('h');
    press('i');
    expect(value()).toBe('hi');
    press('Escape');
    press('!');
    expect(value()).toBe('hi');
  });

  it('keeps digits only in a numeric box', () => {
    render(<Harness numeric />);
    activate();
    paste('12a3');
    press('x');
    expect(value()).toBe('123');
  });

  it('cuts a paste to maxLength of the combined value', () => {
    render(<Harness initial="abcd" maxLength={32} />);
    activate();
    paste('x'.repeat(40));
    expect(value()).toBe('abcd' + 'x'.repeat(28));
  });

  it('shows at most 24 bullets for a secret', () => {
    render(<Harness initial={'k'.repeat(30)} secret />);
    expect(box().textContent).toBe('•'.repeat(24));
    expect(box().textContent).not.toContain('k');
  });

  it('replaces everything after select-all, and Backspace then clears', () => {
    render(<Harness initial="old text" />);
    activate();
    press('a', { ctrlKey: true });
    press('n');
    expect(value()).toBe('n');
    press('a', { metaKey: true });
    press('Backspace');
    expect(value()).toBe('');
  });

  it.each([
    { name: 'single line commits', props: {}, shift: false, committed: true, text: 'ab' },
    {
      name: 'multiline breaks the line',
      props: { multiline: true },
      shift: false,
      committed: false,
      text: 'ab\n',
    },
    {
      name: 'commitOnEnter commits',
      props: { multiline: true, commitOnEnter: true },
      shift: false,
      committed: true,
      text: 'ab',
    },
    {
      name: 'Shift+Enter breaks with commitOnEnter',
      props: { multiline: true, commitOnEnter: true },
      shift: true,
      committed: false,
      text: 'ab\n',
    },
  ])('Enter: $name', ({ props, shift, committed, text }) => {
    const onCommit = vi.fn();
    render(<Harness initial="ab" onCommit={onCommit} {...props} />);
    activate();
    press('Enter', { shiftKey: shift });
    expect(onCommit).toHaveBeenCalledTimes(committed ? 1 : 0);
    expect(value()).toBe(text);
    // Committing also ends the editing.
    press('z');
    expect(value()).toBe(committed ? text : `${text}z`);
  });

  it('leaves Alt combinations and other shortcuts alone, and Delete clears', () => {
    render(<Harness initial="abc" />);
    activate();
    press('x', { altKey: true });
    press('c', { ctrlKey: true });
    expect(value()).toBe('abc');
    press('Backspace');
    expect(value()).toBe('ab');
    press('Delete');
    expect(value()).toBe('');
  });

  it('ends on a press outside and never starts when disabled', () => {
    const { unmount } = render(<Harness />);
    activate();
    fireEvent.pointerDown(screen.getByText('elsewhere'));
    press('q');
    expect(value()).toBe('');
    unmount();
    render(<Harness disabled />);
    activate();
    press('q');
    expect(value()).toBe('');
    expect(box().getAttribute('aria-disabled')).toBe('true');
  });

  it('shows the placeholder only while empty and inactive', () => {
    render(<Harness placeholder="Your name" />);
    expect(box().textContent).toBe('Your name');
    activate();
    expect(box().textContent).toBe('');
  });
});
