import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge } from './bridge';
import { FakeHost, removeShell } from './testing/fake-host';
import { escapeHtml, showStartupFailure } from './failure-page';
import { rootMissingMessage, startInterface } from './startup';

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => removeShell());

describe('bridge', () => {
  it('publishes one object under both names and wraps the host commands', async () => {
    const host = new FakeHost().install();
    const bridge = await buildBridge();
    expect(window.quenbyDesktop).toBe(bridge);
    expect(window.norvDesktop).toBe(bridge);
    expect(bridge?.version).toBe(1);
    await bridge?.secrets.saveCloudProviderSecret('p1', 'sk-123');
    await bridge?.ai.pullOllamaModel('llama3');
    await bridge?.system.openExternalUrl('https://example.org');
    expect(host.calls.slice(1)).toEqual([
      {
        command: 'quenby_save_cloud_provider_secret',
        args: { providerId: 'p1', apiKey: 'sk-123' },
      },
      { command: 'quenby_pull_ollama_model', args: { model: 'llama3' } },
      { command: 'quenby_open_external_url', args: { url: 'https://example.org' } },
    ]);
  });

  it('passes a host failure through unchanged', async () => {
    const host = new FakeHost().install();
    host.failures.set('quenby_open_external_url', 'Quenby only opens web links from here.');
    const bridge = await buildBridge();
    await expect(bridge?.system.openExternalUrl('file:///etc')).rejects.toBe(
      'Quenby only opens web links from here.',
    );
  });

  it('starts as a copy of an object published earlier, replacing same-named members', async () => {
    new FakeHost().install();
    const keep = () => 'kept';
    window.norvDesktop = { extra: 1, ai: { keep, checkOllama: 'old' } } as never;
    const bridge = await buildBridge();
    expect(bridge?.extra).toBe(1);
    expect(bridge?.ai.keep).toBe(keep);
    expect(typeof bridge?.ai.checkOllama).toBe('function');
  });
});

describe('start-up', () => {
  it('moves /desktop.html to / and then draws', async () => {
    document.body.innerHTML = '<div id="root">booting</div>';
    window.history.replaceState(null, '', '/desktop.html#token=abc');
    const render = vi.fn((root: HTMLElement) => {
      root.textContent = `drawn at ${window.location.pathname}`;
    });
    await startInterface(render);
    expect(document.getElementById('root')?.textContent).toBe('drawn at /');
  });

  it('stops when the root element is missing', async () => {
    document.body.innerHTML = '';
    await expect(startInterface(() => {})).rejects.toThrow(rootMissingMessage);
  });

  it('shows the failure page with the message as text', async () => {
    document.body.innerHTML = '<div id="root"></div>';
    await startInterface(() => {
      throw new Error('<script>alert("x")</script> & more');
    });
    const root = document.getElementById('root')!;
    expect(root.querySelector('script')).toBeNull();
    expect(root.querySelector('h1')?.textContent).toBe('Quenby could not finish opening.');
    expect(root.querySelector('[data-startup-error]')?.textContent).toBe(
      '<script>alert("x")</script> & more',
    );
  });

  it('escapes the five characters, ampersand first', () => {
    expect(escapeHtml(`&<>"'`)).toBe('&amp;&lt;&gt;&quot;&#039;');
    const root = document.createElement('div');
    showStartupFailure(root, 'plain');
    expect(root.textContent).toContain('Restart Quenby and try again.');
  });
});
