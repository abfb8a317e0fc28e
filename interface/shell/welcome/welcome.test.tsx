import { createMemoryHistory, RouterProvider } from '@tanstack/react-router';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge } from '../../foundation';
import { FakeHost, removeShell } from '../../foundation/testing/fake-host';
import { createAppRouter } from '../router';

const profileKey = 'norv.profile.v1';

function storeName(name: string) {
  localStorage.setItem(profileKey, JSON.stringify({ name, updatedAt: '2026-01-01T00:00:00.000Z' }));
}
const storedName = () =>
  (JSON.parse(localStorage.getItem(profileKey) ?? 'null') as { name: string } | null)?.name;

async function openWelcome() {
  const history = createMemoryHistory({ initialEntries: ['/welcome'] });
  const router = createAppRouter({ history });
  render(<RouterProvider router={router} />);
  await screen.findByRole('heading', { name: 'A quiet place to write.' });
  // Skip and the last step's button wait for the stored preferences.
  await waitFor(() =>
    expect(screen.getByRole('button', { name: 'Skip setup' })).not.toHaveProperty('disabled', true),
  );
  return router;
}

const progress = () => screen.getByRole('progressbar').getAttribute('aria-label');
const key = (key: string, target: Element = document.body) => fireEvent.keyDown(target, { key });
const nameBox = () => screen.getByRole('textbox', { name: 'Workspace name' });
const shownName = () => nameBox().textContent;

async function openNameStep() {
  const router = await openWelcome();
  fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
  fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
  await screen.findByRole('heading', { name: 'Name your space.' });
  return router;
}

/** Presses into the box and types `text` a key at a time. */
function typeInto(text: string) {
  const box = nameBox();
  fireEvent.pointerDown(box);
  fireEvent.focus(box);
  for (const ch of text) key(ch, box);
}

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('the welcome steps', () => {
  it('walks forward and back with buttons and keys, and finishes at home', async () => {
    const router = await openWelcome();
    expect(progress()).toBe('Step 1 of 9');
    expect(screen.queryByRole('button', { name: 'Back' })).toBeNull();
    expect(document.querySelector('nav, .q-sidebar')).toBeNull();

    key('ArrowLeft');
    expect(progress()).toBe('Step 1 of 9');
    key('Enter');
    key('ArrowRight');
    expect(progress()).toBe('Step 3 of 9');
    // In the name box the arrows move the caret and keep the typed name.
    typeInto('Ada');
    key('ArrowLeft', nameBox());
    key('ArrowRight', nameBox());
    expect(progress()).toBe('Step 3 of 9');
    expect(shownName()).toBe('Ada');
    key('ArrowLeft');
    expect(progress()).toBe('Step 2 of 9');
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(progress()).toBe('Step 1 of 9');

    for (let step = 1; step < 9; step += 1) key('ArrowRight');
    expect(progress()).toBe('Step 9 of 9');
    expect(screen.getByRole('heading', { name: "You're set." })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Skip setup' })).toBeNull();
    expect(screen.queryByRole('heading', { name: 'On' })).toBeNull();
    expect(screen.getByRole('listitem').textContent).toBe('Reflection Nudges');

    fireEvent.click(screen.getByRole('button', { name: 'Open Quenby' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(JSON.parse(localStorage.getItem('norv.aiPrefs')!)).toMatchObject({
      setupCompleted: true,
    });
  });

  it('leaves keys in a field to the field, and Enter on a button to that button', async () => {
    await openWelcome();
    const field = document.createElement('input');
    document.body.append(field);
    key('Enter', field);
    key('ArrowRight', field);
    expect(progress()).toBe('Step 1 of 9');
    field.remove();
    key('ArrowRight');
    // Enter on the focused Back button is Back's own press, not Continue.
    key('Enter', screen.getByRole('button', { name: 'Back' }));
    expect(progress()).toBe('Step 2 of 9');
  });

  it('switches the preview and the four ways without storing anything', async () => {
    await openWelcome();
    for (let step = 1; step < 4; step += 1) key('ArrowRight');
    const before = localStorage.getItem('norv.aiPrefs');
    expect(screen.getByText(/Tamsel is asleep/).textContent).toBe(
      '"Tamsel is asleep. Nothing is watching. Just you and the page."',
    );
    fireEvent.click(screen.getByRole('button', { name: 'AI: On' }));
    expect(screen.getByRole('button', { name: 'AI: On' }).getAttribute('aria-pressed')).toBe(
      'true',
    );
    expect(screen.getByText(/Tamsel is listening/)).toBeTruthy();
    key('ArrowRight');
    expect(screen.getByText('The quietest path.', { selector: 'p' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /^Ask every time/ }));
    expect(screen.getByText(/Quenby asks Local or Cloud each time/)).toBeTruthy();
    expect(localStorage.getItem('norv.aiPrefs')).toBe(before);
  });

  it('keeps Cloud out of reach with no cloud key, and switching nudges on stays local', async () => {
    await openWelcome();
    for (let step = 1; step < 8; step += 1) key('ArrowRight');
    fireEvent.click(screen.getByRole('switch'));
    const prefs = () =>
      JSON.parse(localStorage.getItem('norv.aiPrefs')!) as {
        helpers: { nudges: { enabled: boolean; provider: string } };
      };
    await waitFor(() => expect(prefs().helpers.nudges.enabled).toBe(true));
    const cloud = screen.getByRole('radio', { name: 'Cloud' });
    expect(cloud.getAttribute('aria-disabled')).toBe('true');
    fireEvent.click(cloud);
    expect(prefs().helpers.nudges.provider).toBe('local');

    // The radios choose with the arrow keys, as radios do, and the step stays.
    const manual = screen.getByRole('radio', { name: 'Only when I ask' });
    manual.focus();
    fireEvent.keyDown(manual, { key: 'ArrowRight' });
    await waitFor(() =>
      expect(
        screen.getByRole('radio', { name: 'Automatically' }).getAttribute('aria-checked'),
      ).toBe('true'),
    );
    expect(progress()).toBe('Step 8 of 9');
    fireEvent.keyUp(document.activeElement!, { key: 'ArrowRight' });
    key('ArrowRight');
    expect(screen.getByRole('heading', { name: 'On' })).toBeTruthy();
    expect(screen.getByRole('listitem').textContent).toBe('Reflection Nudges · Local');
  });
});

describe('the workspace name', () => {
  it.each([
    ['replaces the default name with the first text', 'Personal', 'Ada', 'Ada'],
    ['adds to any other name', 'Home', 's', 'Homes'],
    ['replaces a default name with spaces around it', '  Personal ', 'Bo', 'Bo'],
  ])('%s', async (_, stored, typed, shown) => {
    storeName(stored);
    await openNameStep();
    typeInto(typed);
    expect(shownName()).toBe(shown);
    expect(screen.getByRole('status').textContent).toBe(
      'Typing now. Press Enter to save, Escape to stop, or Continue when ready.',
    );
  });

  it('collapses white space in a paste and keeps 48 characters, of which 32 are stored', async () => {
    await openNameStep();
    const box = nameBox();
    fireEvent.pointerDown(box);
    fireEvent.paste(box, { clipboardData: { getData: () => 'Ada\t\tand\n\r\nme' } });
    expect(shownName()).toBe('Ada and me');
    key('Delete', box);
    expect(shownName()).toBe('Personal');
    fireEvent.paste(box, { clipboardData: { getData: () => 'x'.repeat(30) + 'y'.repeat(30) } });
    expect(shownName()).toBe('x'.repeat(30) + 'y'.repeat(18));
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(storedName()).toBe('x'.repeat(30) + 'yy');
    expect(shownName()).toBe('x'.repeat(30) + 'yy');
    await waitFor(() =>
      expect(screen.getByRole('status').textContent).toBe('Saved on this device.'),
    );
    expect(screen.getByText('X', { selector: '[aria-hidden]' })).toBeTruthy();
  });

  it('says "Saved" only once the vault has the name, and when it refuses, says that', async () => {
    const host = new FakeHost();
    host.vault.set(
      profileKey,
      JSON.stringify({ name: 'Home', updatedAt: '2026-01-01T00:00:00.000Z' }),
    );
    host.install();
    await buildBridge();
    try {
      host.failWhen = (command) =>
        command === 'quenby_write_storage_value'
          ? 'Quenby could not save that local vault value.'
          : undefined;
      await openNameStep();
      typeInto('s');
      fireEvent.click(screen.getByRole('button', { name: 'Save' }));
      await waitFor(() =>
        expect(screen.getByRole('status').textContent).toBe(
          'Quenby could not save that name yet. You can still continue.',
        ),
      );
      expect(JSON.parse(host.vault.get(profileKey)!)).toMatchObject({ name: 'Home' });
    } finally {
      removeShell();
    }
  });

  it('stores a blank name as Personal', async () => {
    storeName('Home');
    await openNameStep();
    typeInto('');
    key('Delete', nameBox());
    expect(screen.getByText('P', { selector: '[aria-hidden]' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(storedName()).toBe('Personal');
  });

  it('edits where the caret is: arrows, Home and End move it, Backspace takes what is before it', async () => {
    storeName('Ada');
    await openNameStep();
    const box = nameBox();
    typeInto('m');
    key('ArrowLeft', box);
    key('ArrowLeft', box);
    key('x', box);
    expect(shownName()).toBe('Adxam');
    key('Home', box);
    key('B', box);
    key('End', box);
    key('!', box);
    expect(shownName()).toBe('BAdxam!');
    key('ArrowLeft', box);
    key('ArrowLeft', box);
    key('Backspace', box);
    expect(shownName()).toBe('BAdxm!');
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(storedName()).toBe('BAdxm!');
  });

  it('keeps the rest of the name whole when a paste in the middle is too long', async () => {
    storeName('x'.repeat(30));
    await openNameStep();
    const box = nameBox();
    fireEvent.pointerDown(box);
    key('Home', box);
    fireEvent.paste(box, { clipboardData: { getData: () => 'y'.repeat(20) } });
    expect(shownName()).toBe('y'.repeat(18) + 'x'.repeat(30));
  });

  it('ends the replacing with Backspace or Delete', async () => {
    await openNameStep();
    const box = nameBox();
    fireEvent.pointerDown(box);
    key('Backspace', box);
    expect(shownName()).toBe('Persona');
    key('l', box);
    expect(shownName()).toBe('Personal');
  });

  it('saves on Enter and moves on; Escape only ends typing', async () => {
    storeName('Home');
    await openNameStep();
    typeInto('s');
    key('Escape', nameBox());
    expect(progress()).toBe('Step 3 of 9');
    expect(storedName()).toBe('Home');
    expect(screen.getByRole('status').textContent).toBe(
      'Click the name area and type any name you like.',
    );
    expect(shownName()).toBe('Homes');
    typeInto('!');
    key('Enter', nameBox());
    expect(progress()).toBe('Step 4 of 9');
    expect(storedName()).toBe('Homes!');
  });

  it('keeps typing away from the modifier keys, and Back saves nothing', async () => {
    await openNameStep();
    const box = nameBox();
    fireEvent.pointerDown(box);
    fireEvent.keyDown(box, { key: 'a', ctrlKey: true });
    fireEvent.keyDown(box, { key: 'b', altKey: true });
    expect(shownName()).toBe('Personal');
    key('Z', box);
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(storedName()).toBeUndefined();
  });

  it('is not saved by Skip setup', async () => {
    storeName('Home');
    const router = await openNameStep();
    typeInto(' Office');
    fireEvent.click(screen.getByRole('button', { name: 'Skip setup' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(storedName()).toBe('Home');
  });
});
