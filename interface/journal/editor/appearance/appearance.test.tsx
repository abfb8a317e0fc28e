import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { LanguageProvider, TooltipProvider } from '../../../ui';
import '../testing/jsdom-layout';
import { EntryEditor } from '../surface/EntryEditor';
import { TextMenu } from '../surface/TextMenu';
import { readEditorAppearance, writeEditorAppearance } from './appearance';

const key = 'norv.editor.appearance';

beforeEach(() => localStorage.clear());

describe('the editor appearance', () => {
  it.each([
    ['nothing stored', null, { typeface: 'serif', size: 'comfortable', alignment: 'left' }],
    ['unreadable JSON', '{typeface', { typeface: 'serif', size: 'comfortable', alignment: 'left' }],
    [
      'JSON that is no object',
      '"sans"',
      { typeface: 'serif', size: 'comfortable', alignment: 'left' },
    ],
    [
      'one unknown field value',
      '{"typeface":"sans","size":"huge","alignment":"justify"}',
      { typeface: 'sans', size: 'comfortable', alignment: 'justify' },
    ],
  ])('reads %s field by field', (_, stored, appearance) => {
    if (stored !== null) localStorage.setItem(key, stored);
    expect(readEditorAppearance()).toEqual(appearance);
  });

  it('lays a change over the stored value and stores it', () => {
    localStorage.setItem(key, '{"typeface":"sans","size":"small"}');
    writeEditorAppearance({ alignment: 'center' });
    expect(JSON.parse(localStorage.getItem(key)!)).toEqual({
      typeface: 'sans',
      size: 'small',
      alignment: 'center',
    });
  });

  it('reaches every mounted editor at once, from the text menu and from another document', () => {
    const view = render(
      <LanguageProvider>
        <TooltipProvider>
          <TextMenu open onOpenChange={() => {}} />
          <EntryEditor value="<p>one</p>" onChange={() => {}} />
          <EntryEditor value="<p>two</p>" onChange={() => {}} />
        </TooltipProvider>
      </LanguageProvider>,
    );
    const boxes = () => [...view.container.querySelectorAll<HTMLElement>('.quenby-editor')];
    const variable = (box: HTMLElement, name: string) => box.style.getPropertyValue(name);
    expect(boxes().map((box) => variable(box, '--quenby-editor-body-size'))).toEqual([
      '1.08rem',
      '1.08rem',
    ]);

    fireEvent.click(screen.getByRole('button', { name: 'Large' }));
    fireEvent.click(screen.getByRole('button', { name: 'Justify' }));
    for (const box of boxes()) {
      expect(variable(box, '--quenby-editor-body-size')).toBe('1.22rem');
      expect(variable(box, '--quenby-editor-title-size')).toBe('3.05rem');
      expect(variable(box, '--quenby-editor-leading')).toBe('1.66');
      expect(variable(box, '--quenby-editor-align')).toBe('justify');
    }
    expect(screen.getByRole('button', { name: 'Large' }).getAttribute('aria-pressed')).toBe('true');

    // Another window changed the stored value.
    localStorage.setItem(key, '{"typeface":"sans","size":"small","alignment":"left"}');
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key }));
    });
    for (const box of boxes()) {
      expect(variable(box, '--quenby-editor-font')).toBe('var(--font-sans)');
      expect(variable(box, '--quenby-editor-body-size')).toBe('0.95rem');
    }
  });
});
