import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { QuietTextField, type QuietTextFieldProps } from './QuietTextField';
import { compose, pressBox, pressKey, typeText } from './quiet-text-testing';

type Extra = Partial<Omit<QuietTextFieldProps, 'value' | 'onChange'>>;

function Harness({
  initial = '',
  onValue,
  label = 'Field',
  ...props
}: Extra & { initial?: string; onValue?: (v: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <QuietTextField
        label={label}
        value={value}
        onChange={(next) => {
          setValue(next);
          onValue?.(next);
        }}
        {...props}
      />
      <output data-testid={`value-${label}`}>{value}</output>
    </>
  );
}

const field = (name = 'Field') => screen.getByRole('textbox', { name }) as HTMLInputElement;
const value = (name = 'Field') => screen.getByTestId(`value-${name}`).textContent;
const boxOf = (name = 'Field') => field(name).closest('.q-quiet-field') as HTMLElement;
const isActive = (name = 'Field') => boxOf(name).hasAttribute('data-active');
const start = (name = 'Field') => pressBox(field(name));
const press = (key: string, init: KeyboardEventInit = {}, name = 'Field') =>
  pressKey(field(name), key, init);
const paste = (text: string, name = 'Field') => {
  const event = new Event('paste', { bubbles: true, cancelable: true });
  Object.assign(event, { clipboardData: { getData: () => text } });
  act(() => {
    field(name).dispatchEvent(event);
  });
};

describe('QuietTextField', () => {
  it('takes keys only while its field has the focus, and Escape ends it', () => {
    render(
      <>
        <Harness />
        <input aria-label="Elsewhere" />
      </>,
    );
    const elsewhere = field('Elsewhere');
    act(() => elsewhere.focus());
    typeText(elsewhere, 'x');
    fireEvent.keyDown(window, { key: 'y' });
    expect(value()).toBe('');
    expect(elsewhere.value).toBe('x');
    start();
    expect(document.activeElement).toBe(field());
    expect(isActive()).toBe(true);
    typeText(field(), 'hi');
    expect(value()).toBe('hi');
    press('Escape');
    expect(document.activeElement).not.toBe(field());
    expect(isActive()).toBe(false);
  });

  it('lets Tab and Shift+Tab leave, and a box that lost the focus takes nothing more', () => {
    render(
      <>
        <Harness initial="ab" />
        <input aria-label="Next" />
      </>,
    );
    start();
    for (const shiftKey of [false, true]) {
      expect(press('Tab', { shiftKey })).toBe(false);
    }
    // The platform moves the focus on; the box goes quiet with it.
    act(() => field('Next').focus());
    expect(isActive()).toBe(false);
    typeText(field('Next'), 'z');
    expect(value()).toBe('ab');
    expect(field('Next').value).toBe('z');
  });

  it('never hands one box the keys meant for another', () => {
    render(
      <>
        <Harness label="First" />
        <Harness label="Second" />
      </>,
    );
    start('First');
    typeText(field('First'), 'one');
    start('Second');
    expect(isActive('First')).toBe(false);
    typeText(field('Second'), 'two');
    press('Backspace', {}, 'Second');
    press('a', { ctrlKey: true }, 'Second');
    press('Delete', {}, 'Second');
    typeText(field('Second'), 'three');
    expect([value('First'), value('Second')]).toEqual(['one', 'three']);
  });

  describe('composed text arrives whole, once', () => {
    const cases = [
      { name: 'a dead acute', steps: ['´'], commit: 'á' },
      { name: 'a dead tilde', steps: ['~'], commit: 'ñ' },
      {
        name: 'a Japanese conversion',
        steps: ['に', 'にほ', 'にほん', '日本語'],
        commit: '日本語',
      },
    ];
    for (const order of ['chromium', 'webkit'] as const) {
      it.each(cases)(`$name (${order} event order)`, async ({ steps, commit }) => {
        const seen: string[] = [];
        render(<Harness initial="x" onValue={(v) => seen.push(v)} />);
        start();
        await compose(field(), steps, commit, order);
        typeText(field(), 'y');
        expect(value()).toBe(`x${commit}y`);
        expect(seen).toEqual([`x${commit}`, `x${commit}y`]);
      });
    }

    it('shows the text being composed without storing it, and replaces a select-all', async () => {
      const onValue = vi.fn();
      render(<Harness initial="old" onValue={onValue} />);
      start();
      press('a', { ctrlKey: true });
      const el = field();
      fireEvent(el, new CompositionEvent('compositionstart', { data: '' }));
      el.value = 'にほ';
      fireEvent(
        el,
        new InputEvent('input', { inputType: 'insertCompositionText', isComposing: true }),
      );
      expect(boxOf().querySelector('.q-quiet-field__composing')?.textContent).toBe('にほ');
      expect(boxOf().querySelector('.q-quiet-field__view')?.textContent).toBe('にほ');
      expect(onValue).not.toHaveBeenCalled();
      // Keys belong to the input method while it composes.
      press('Enter', { isComposing: true });
      press('Backspace', { keyCode: 229 });
      expect(onValue).not.toHaveBeenCalled();
      fireEvent(el, new CompositionEvent('compositionend', { data: '日本' }));
      el.value = '日本';
      fireEvent(el, new InputEvent('input', { inputType: 'insertFromComposition' }));
      expect(value()).toBe('日本');
      expect(onValue).toHaveBeenCalledTimes(1);
    });
  });

  it('keeps digits only in a numeric box', () => {
    render(<Harness numeric />);
    start();
    paste('12a3');
    typeText(field(), 'x4');
    expect(value()).toBe('1234');
    expect(field().value).toBe('1234');
    expect(field().inputMode).toBe('numeric');
  });

  it.each([
    {
      name: 'a long paste',
      initial: 'abcd',
      limit: 32,
      add: 'x'.repeat(40),
      want: 'abcd' + 'x'.repeat(28),
    },
    {
      name: 'an emoji one unit short',
      initial: 'a'.repeat(31),
      limit: 32,
      add: '😀',
      want: 'a'.repeat(31),
    },
    { name: 'emoji up to the limit', initial: 'ab', limit: 7, add: '😀😀😀', want: 'ab😀😀' },
    {
      name: 'a skin-toned emoji',
      initial: 'a'.repeat(29),
      limit: 32,
      add: '👍🏽',
      want: 'a'.repeat(29),
    },
    { name: 'a flag', initial: 'a', limit: 4, add: '🇪🇸', want: 'a' },
  ])('cuts $name at maxLength without splitting a character', ({ initial, limit, add, want }) => {
    render(<Harness initial={initial} maxLength={limit} />);
    start();
    paste(add);
    expect(value()).toBe(want);
    typeText(field(), add);
    expect(value()).toBe(want);
    expect(field().value).toBe(want);
  });

  it('cuts composed text at maxLength too', async () => {
    render(<Harness initial="ab" maxLength={4} />);
    start();
    await compose(field(), ['にほんご'], '日本語');
    expect(value()).toBe('ab日本');
  });

  it('shows at most 24 bullets for a secret and never puts the value where it can be read', () => {
    render(<Harness initial={'k'.repeat(30)} secret />);
    // A password field: read as protected text, never by its value.
    const secretField = screen.getByLabelText('Field') as HTMLInputElement;
    expect(secretField.type).toBe('password');
    pressBox(secretField);
    typeText(secretField, 'z');
    const box = secretField.closest('.q-quiet-field')!;
    expect(box.textContent).toBe('•'.repeat(24));
    expect(box.outerHTML).not.toMatch(/[kz]{2}/);
    expect(value()).toBe('k'.repeat(30) + 'z');
  });

  it('tells assistive technology what the box is', () => {
    render(
      <>
        <Harness label="Line" placeholder="Your name" />
        <Harness label="Many" multiline />
        <Harness label="Off" disabled initial="kept" />
      </>,
    );
    expect(field('Line').tagName).toBe('INPUT');
    expect(field('Line').placeholder).toBe('Your name');
    expect(field('Many').tagName).toBe('TEXTAREA');
    expect(field('Off').disabled).toBe(true);
    expect(field('Off').value).toBe('kept');
    expect(field('Off').getAttribute('aria-disabled')).toBe('true');
    // What the box draws is for the eye only: one textbox each.
    expect(screen.getAllByRole('textbox')).toHaveLength(3);
  });

  it('replaces everything after select-all, and Backspace then clears', () => {
    render(<Harness initial="old text" />);
    start();
    press('a', { ctrlKey: true });
    expect(boxOf().querySelector('.is-selected')).not.toBeNull();
    typeText(field(), 'n');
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
    {
      name: 'Shift+Enter in a single line that commits does nothing',
      props: { commitOnEnter: true },
      shift: true,
      committed: false,
      text: 'ab',
    },
  ])('Enter: $name', ({ props, shift, committed, text }) => {
    const onCommit = vi.fn();
    render(<Harness initial="ab" onCommit={onCommit} {...props} />);
    start();
    press('Enter', { shiftKey: shift });
    expect(onCommit).toHaveBeenCalledTimes(committed ? 1 : 0);
    expect(value()).toBe(text);
    // Committing also ends the editing.
    expect(isActive()).toBe(!committed);
  });

  it.each([
    { name: 'clears by default', props: {}, selectAll: false, want: '' },
    {
      name: 'keeps the text without clearOnDelete',
      props: { clearOnDelete: false },
      selectAll: false,
      want: 'abc',
    },
    {
      name: 'clears a select-all without clearOnDelete',
      props: { clearOnDelete: false },
      selectAll: true,
      want: '',
    },
  ])('Delete $name', ({ props, selectAll, want }) => {
    render(<Harness initial="abc" {...props} />);
    start();
    if (selectAll) press('a', { ctrlKey: true });
    press('Delete');
    expect(value()).toBe(want);
  });

  it('leaves Alt combinations and other shortcuts alone, and Backspace takes a whole emoji', () => {
    render(<Harness initial="ab🇪🇸" />);
    start();
    expect(press('x', { altKey: true })).toBe(false);
    expect(press('c', { ctrlKey: true })).toBe(false);
    expect(value()).toBe('ab🇪🇸');
    press('Backspace');
    expect(value()).toBe('ab');
  });

  it('keeps a platform deletion (a word, a cut) and refuses its undo', () => {
    render(<Harness initial="two words" />);
    start();
    const el = field();
    el.value = 'two ';
    fireEvent(el, new InputEvent('input', { inputType: 'deleteWordBackward' }));
    expect(value()).toBe('two ');
    const undo = new InputEvent('beforeinput', { inputType: 'historyUndo', cancelable: true });
    expect(fireEvent(el, undo)).toBe(false);
  });

  it('ends on a press outside and never starts when disabled', () => {
    const { unmount } = render(
      <>
        <Harness />
        <p>elsewhere</p>
      </>,
    );
    start();
    fireEvent.pointerDown(screen.getByText('elsewhere'));
    expect(isActive()).toBe(false);
    expect(document.activeElement).not.toBe(field());
    unmount();
    render(<Harness disabled />);
    start();
    expect(isActive()).toBe(false);
    expect(document.activeElement).not.toBe(field());
  });

  it('shows the placeholder only while empty and inactive', () => {
    render(<Harness placeholder="Your name" />);
    expect(boxOf().textContent).toBe('Your name');
    start();
    expect(boxOf().textContent).toBe('');
  });
});
