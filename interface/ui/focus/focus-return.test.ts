// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { markFocus, restoreFocus } from './focus-return';

function page(html: string) {
  document.body.innerHTML = `<div id="root">${html}</div>`;
  return (selector: string) => document.querySelector<HTMLElement>(selector)!;
}

describe('handing the focus back', () => {
  it('returns to the opener while it is there and enabled', () => {
    const $ = page('<section><button id="a">A</button><button id="b">B</button></section>');
    const mark = markFocus($('#b'));
    $('#a').focus();
    expect(restoreFocus(mark)).toBe(true);
    expect(document.activeElement).toBe($('#b'));
  });

  it('takes the next control of the group for a disabled opener, the one before at its end', () => {
    const $ = page(
      '<section><button id="a">A</button><button id="b">B</button><button id="c">C</button></section>',
    );
    const middle = markFocus($('#b'));
    ($('#b') as HTMLButtonElement).disabled = true;
    restoreFocus(middle);
    expect(document.activeElement).toBe($('#c'));
    const last = markFocus($('#c'));
    ($('#c') as HTMLButtonElement).disabled = true;
    restoreFocus(last);
    expect(document.activeElement).toBe($('#a'));
  });

  it('finds a control that went away and came back drawn anew, else the group it sat in', () => {
    const $ = page('<section id="s"><p>Text</p><button id="add">Add Ollama</button></section>');
    const mark = markFocus($('#add'));
    $('#s').innerHTML =
      '<button id="other">Setup help</button><button id="again">Add Ollama</button>';
    restoreFocus(mark);
    expect(document.activeElement).toBe($('#again'));

    const gone = markFocus($('#again'));
    $('#s').innerHTML = '<button id="only">Setup help</button>';
    restoreFocus(gone);
    expect(document.activeElement).toBe($('#only'));
  });

  it('gives up rather than land on the whole page when nothing around is left', () => {
    const $ = page('<section id="s"><button id="x">X</button></section>');
    const mark = markFocus($('#x'));
    $('#root').innerHTML = '<button>Elsewhere</button>';
    expect(restoreFocus(mark)).toBe(false);
  });
});
