import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { GlossaryPopover } from './GlossaryPopover';

describe('GlossaryPopover', () => {
  it('explains one topic, named by its title, and says whether it is open', () => {
    render(<GlossaryPopover topics="key" />);
    const button = screen.getByRole('button', { name: 'More about API key' });
    expect(button.getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(button);
    expect(button.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByText(/A long password from your AI provider/)).toBeTruthy();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(button.getAttribute('aria-expanded')).toBe('false');
  });

  it('offers a chip per topic, and every opening starts at the first one', () => {
    render(<GlossaryPopover topics={['local', 'cloud', 'vault']} label="Terms" />);
    const button = screen.getByRole('button', { name: 'More about these terms' });
    expect(button.textContent).toBe('Terms');
    fireEvent.click(button);
    expect(screen.getByRole('button', { name: 'Local AI', pressed: true })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Your Vault' }));
    expect(screen.getByText(/The private space where your entries live/)).toBeTruthy();
    fireEvent.click(button);
    fireEvent.click(button);
    expect(screen.getByRole('button', { name: 'Local AI', pressed: true })).toBeTruthy();
    expect(screen.getByText(/The AI runs on your own computer/)).toBeTruthy();
  });

  it('explains local AI when told nothing', () => {
    render(<GlossaryPopover />);
    expect(screen.getByRole('button', { name: 'More about Local AI' })).toBeTruthy();
  });
});
