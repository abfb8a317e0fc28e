import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AiPrefsProvider, type AiPrefs } from '../../../ai';
import { fakeAiBridge, type FakeAiBridge } from '../../../ai/pipeline/testing/fake-ai-bridge';
import { TooltipProvider } from '../../../ui';
import { pressBox, typeText } from '../../../ui/quiet-text-testing';
import { ProvidersTab } from './ProvidersTab';

const prefsKey = 'norv.aiPrefs';
const secret = 'sk-live-0123456789abcdef';

let bridge: FakeAiBridge & {
  checkOllama: ReturnType<typeof vi.fn>;
  pullOllamaModel: ReturnType<typeof vi.fn>;
};
let keychain: Map<string, string>;
let openExternalUrl: ReturnType<typeof vi.fn>;
let installed: string[];

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(prefsKey, JSON.stringify({ setupCompleted: true }));
  keychain = new Map();
  installed = ['llama3.2:3b'];
  openExternalUrl = vi.fn(async () => {});
  bridge = Object.assign(fakeAiBridge('Ready.'), {
    checkOllama: vi.fn(async () => ({
      reachable: true,
      models: [...installed],
      message: `Ollama is running with ${installed.length} saved model(s).`,
    })),
    pullOllamaModel: vi.fn(async (model: string) => {
      installed.push(model);
      return { model, message: 'Model downloaded. You can test and save this local provider.' };
    }),
  });
  window.quenbyDesktop = {
    version: 1,
    ai: bridge,
    system: { openExternalUrl },
    secrets: {
      saveCloudProviderSecret: async (id: string, key: string) => void keychain.set(id, key),
      getCloudProviderSecret: async (id: string) => keychain.get(id) ?? null,
      hasCloudProviderSecret: async (id: string) => keychain.has(id),
      removeCloudProviderSecret: async (id: string) => void keychain.delete(id),
    },
  } as never;
});

afterEach(() => {
  delete window.quenbyDesktop;
});

function renderTab() {
  return render(
    <AiPrefsProvider>
      <TooltipProvider>
        <ProvidersTab />
      </TooltipProvider>
    </AiPrefsProvider>,
  );
}

const storedPrefs = () => JSON.parse(localStorage.getItem(prefsKey)!) as AiPrefs;
const section = (name: string) => screen.getByRole('region', { name });
const type = (field: HTMLElement, text: string) => {
  pressBox(field);
  typeText(field, text);
};

describe('the Providers tab', () => {
  it('sets up Ollama: checks at once, downloads a model, tests with the fixed prompt and saves', async () => {
    renderTab();
    const local = section('Local AI');
    fireEvent.click(await within(local).findByRole('button', { name: 'Add Ollama' }));
    await within(local).findByText('Ollama is running with 1 saved model(s).');
    expect(bridge.checkOllama).toHaveBeenCalledTimes(1);
    const picker = within(local).getByRole('combobox', { name: 'Ollama model' });
    expect(within(picker).getByRole('group', { name: 'Installed in Ollama' }).textContent).toBe(
      'llama3.2:3b',
    );
    expect(within(local).getByText('llama3.2:3b is already on this device.')).toBeTruthy();
    expect(within(local).getByRole('button', { name: 'Download again' })).toBeTruthy();

    fireEvent.change(picker, { target: { value: 'mistral:7b' } });
    fireEvent.click(within(local).getByRole('button', { name: 'Download model' }));
    await within(local).findByText('Model downloaded. You can test and save this local provider.');
    expect(bridge.pullOllamaModel).toHaveBeenCalledWith('mistral:7b');
    await within(local).findByText('mistral:7b is already on this device.');

    fireEvent.click(within(local).getByRole('button', { name: 'Install' }));
    expect(openExternalUrl).toHaveBeenCalledWith('https://ollama.com/download');

    fireEvent.click(within(local).getByRole('button', { name: 'Test and save' }));
    await within(local).findByText('Ollama · mistral:7b', { selector: '.q-provider-line__detail' });
    expect(bridge.requests).toHaveLength(1);
    expect(bridge.requests[0]!.messages.user).toContain(
      'Connection check. Reply with one short sentence saying the provider is ready. Do not mention journal data.',
    );
    expect(bridge.requests[0]!.messages.user).toContain('No journal context included.');
    expect(storedPrefs().localProviders).toMatchObject([
      { kind: 'ollama', model: 'mistral:7b', label: 'Ollama · mistral:7b' },
    ]);
    expect(storedPrefs().requests).toEqual([]);
  });

  it('adds a cloud profile whose key goes only to the key store, and takes it away when the test fails', async () => {
    bridge.answerWith(async () => {
      throw 'OpenAI could not be reached from this app right now.';
    });
    const view = renderTab();
    const cloud = section('Cloud AI');
    fireEvent.click(within(cloud).getByRole('button', { name: 'Add cloud provider' }));
    // What a key is stays explained while one is being added.
    expect(within(cloud).getByRole('button', { name: 'More about API key' })).toBeTruthy();
    fireEvent.click(within(cloud).getByRole('button', { name: 'Anthropic' }));
    const save = within(cloud).getByRole('button', { name: 'Test and save' });
    expect((save as HTMLButtonElement).disabled).toBe(true);
    type(within(cloud).getByLabelText('Cloud provider API key'), secret);
    fireEvent.click(save);

    await within(cloud).findByText('OpenAI could not be reached from this app right now.');
    expect(storedPrefs().cloudProviders).toEqual([]);
    expect(keychain.size).toBe(0);
    expect(bridge.requests[0]!.provider).toMatchObject({ kind: 'cloud', vendor: 'anthropic' });

    bridge.answerWith(async () => ({ text: 'Ready.' }));
    type(within(cloud).getByLabelText('Cloud provider API key'), secret);
    fireEvent.click(within(cloud).getByRole('button', { name: 'Test and save' }));
    // The form closes after the test passed; the line then says the key is saved.
    await within(cloud).findByRole('button', { name: 'Add cloud provider' });
    await waitFor(() =>
      expect(within(cloud).getByText('sk-…cdef').closest('p')!.textContent).toBe(
        'Anthropic · sk-…cdef · claude-haiku-4-5-20251001 · saved locally',
      ),
    );
    const [profile] = storedPrefs().cloudProviders;
    expect(keychain.get(profile!.id)).toBe(secret);

    const everythingStored = Object.keys(localStorage).map((key) => localStorage.getItem(key));
    expect(everythingStored.join('\n')).not.toContain(secret);
    expect(view.container.textContent).not.toContain(secret);
    expect(document.body.innerHTML).not.toContain(secret);
  });

  it('refuses to test a cloud profile without its key, and Remove forgets the key and the profile', async () => {
    localStorage.setItem(
      prefsKey,
      JSON.stringify({
        setupCompleted: true,
        cloudProviders: [{ id: 'c1', vendor: 'groq', keyMasked: '•••', label: 'Groq' }],
        helpers: { nudges: { enabled: true, provider: 'cloud', providerId: 'c1' } },
      }),
    );
    renderTab();
    const cloud = section('Cloud AI');
    await within(cloud).findByText(/ · key missing$/);
    fireEvent.click(within(cloud).getByRole('button', { name: 'Test' }));
    expect(
      within(cloud).getByText('Add or replace the saved key before testing this cloud profile.'),
    ).toBeTruthy();
    expect(bridge.tokens).toEqual([]);

    keychain.set('c1', 'gsk-old');
    fireEvent.click(within(cloud).getByRole('button', { name: 'Remove provider' }));
    await waitFor(() => expect(keychain.size).toBe(0));
    expect(storedPrefs().cloudProviders).toEqual([]);
    expect(storedPrefs().helpers.nudges.providerId).toBeUndefined();
    expect(within(cloud).getByText('No cloud providers yet.')).toBeTruthy();
  });
});
