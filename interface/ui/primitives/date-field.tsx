import { Popover as Primitive } from 'radix-ui';
import { CalendarDays, X } from 'lucide-react';
import { useState } from 'react';
import { DayPicker } from 'react-day-picker';
import 'react-day-picker/style.css';
import './date-field.css';
import { formatDate } from '../language/format';
import { useDayPickerLocale } from '../language/day-picker-locale';
import { useLanguage } from '../language/language-context';
import { primitiveStrings } from './strings';
import './overlay.css';

interface DateFieldProps {
  /** A calendar-date text (2026-03-09), or empty for no date. */
  value: string;
  onChange(value: string): void;
  /** The accessible name. */
  label: string;
  /** Shown while no date is chosen; "Any day" in the interface language unless told. */
  placeholder?: string;
  /** The accessible name of the button that clears the date. */
  clearLabel?: string;
  id?: string;
}

function pad(number: number, width = 2): string {
  return String(number).padStart(width, '0');
}

/** The local day as a calendar-date text. */
export function calendarDateText(date: Date): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

function parseText(text: string): Date | undefined {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return undefined;
  const date = new Date(2000, 0, 1);
  date.setFullYear(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return Number.isNaN(date.getTime()) ? undefined : date;
}

const shownDate: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short', year: 'numeric' };

/**
 * A date box: shows the chosen day (or the placeholder) and opens a month calendar to pick
 * another. Gives and takes calendar-date texts, as a native date field would.
 */
export function DateField({ value, onChange, label, placeholder, clearLabel, id }: DateFieldProps) {
  const [open, setOpen] = useState(false);
  const { language } = useLanguage();
  const { t } = primitiveStrings.useText();
  const locale = useDayPickerLocale();
  const selected = parseText(value);
  const shown = selected && formatDate(language, selected, shownDate);
  return (
    <div className="q-date-field">
      <Primitive.Root open={open} onOpenChange={setOpen}>
        <Primitive.Trigger asChild>
          <button
            type="button"
            id={id}
            className={`q-date-field__button${selected ? '' : ' is-empty'}`}
            aria-label={shown ? `${label}: ${shown}` : label}
          >
            <CalendarDays size={15} strokeWidth={1.75} aria-hidden="true" />
            <span>{shown ?? placeholder ?? t('date.any')}</span>
          </button>
        </Primitive.Trigger>
        <Primitive.Portal>
          <Primitive.Content
            className="q-popover q-date-field__popover"
            side="bottom"
            align="start"
            sideOffset={6}
            collisionPadding={12}
            aria-label={label}
          >
            <DayPicker
              mode="single"
              locale={locale}
              selected={selected}
              defaultMonth={selected}
              weekStartsOn={1}
              onSelect={(day) => {
                onChange(day ? calendarDateText(day) : '');
                setOpen(false);
              }}
            />
          </Primitive.Content>
        </Primitive.Portal>
      </Primitive.Root>
      {selected && (
        <button
          type="button"
          className="q-date-field__clear"
          aria-label={clearLabel ?? t('date.clear', { label })}
          onClick={() => onChange('')}
        >
          <X size={14} strokeWidth={1.75} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
