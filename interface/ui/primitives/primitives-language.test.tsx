import { fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { LanguageProvider } from '../language/LanguageProvider';
import { DateField } from './date-field';
import { Dialog } from './dialog';

afterEach(() => localStorage.clear());

function ChosenDay({ start }: { start: string }) {
  const [value, setValue] = useState(start);
  return <DateField label="Desde" value={value} onChange={setValue} />;
}

function inLanguage(language: 'en' | 'es', children: React.ReactNode) {
  localStorage.setItem('norv.language', language);
  return render(<LanguageProvider>{children}</LanguageProvider>);
}

describe('the shared controls in the interface language', () => {
  it.each([
    ['en', undefined, 'Close'],
    ['es', undefined, 'Cerrar'],
    ['es', 'Hecho', 'Hecho'],
  ] as const)(
    'a dialog in %s told to say %s names its close button %s',
    (language, told, close) => {
      inLanguage(language, <Dialog open title="Uno" closeLabel={told} />);
      const dialog = screen.getByRole('dialog', { name: 'Uno' });
      expect(within(dialog).getByRole('button').getAttribute('aria-label')).toBe(close);
    },
  );

  it('shows, names and clears a date the Spanish way, with a Spanish calendar', () => {
    inLanguage('es', <ChosenDay start="2026-03-09" />);
    const field = screen.getByRole('button', { name: 'Desde: 9 mar 2026' });
    expect(field.textContent).toBe('9 mar 2026');

    fireEvent.click(field);
    const calendar = screen.getByRole('dialog', { name: 'Desde' });
    expect(within(calendar).getByRole('grid').getAttribute('aria-label')).toBe('marzo 2026');
    within(calendar).getByRole('button', { name: 'Ir al mes anterior' });
    within(calendar).getByRole('button', { name: 'Ir al mes siguiente' });
    const weekdays = [...calendar.querySelectorAll('.rdp-weekday')].map((day) => day.textContent);
    expect(weekdays).toEqual(['lu', 'ma', 'mi', 'ju', 'vi', 'sá', 'do']);
    fireEvent.keyDown(calendar, { key: 'Escape' });

    fireEvent.click(screen.getByRole('button', { name: 'Borrar Desde' }));
    expect(screen.getByRole('button', { name: 'Desde' }).textContent).toBe('Cualquier día');
  });

  it('keeps the English date and texts in English', () => {
    inLanguage('en', <ChosenDay start="2026-03-09" />);
    expect(screen.getByRole('button', { name: 'Desde: Mar 9, 2026' }).textContent).toBe(
      'Mar 9, 2026',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Clear Desde' }));
    expect(screen.getByRole('button', { name: 'Desde' }).textContent).toBe('Any day');
  });
});
