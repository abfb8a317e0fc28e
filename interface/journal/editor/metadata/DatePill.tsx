import { CalendarDays } from 'lucide-react';
import { DayPicker } from 'react-day-picker';
import 'react-day-picker/style.css';
import { PopoverPanel } from '../../../ui/primitives/popover-panel';
import type { MenuControl } from '../open-menu';
import { isSameLocalDay, longDate, startOfLocalDay } from './date-text';
import '../controls.css';
import { entryStrings } from '../strings';
import { useDayPickerLocale, useLanguage } from '../../../ui';

interface DatePillProps extends MenuControl {
  date: Date;
  onChange(date: Date): void;
}

/** The entry's date, and a month calendar that offers no day after today. */
export function DatePill({ date, onChange, open, onOpenChange }: DatePillProps) {
  const et = entryStrings.useTable();
  const now = new Date();
  const { language } = useLanguage();
  const dayLocale = useDayPickerLocale();
  const today = isSameLocalDay(date, now);
  const choose = (next: Date) => {
    onChange(next);
    onOpenChange(false);
  };
  return (
    <PopoverPanel
      open={open}
      onOpenChange={onOpenChange}
      label={et.date.label}
      trigger={
        <button type="button" className="quenby-pill quenby-date-pill">
          <CalendarDays size={15} className="quenby-pill__icon" aria-hidden="true" />
          {longDate(date, language)}
          {!today && <span className="quenby-tag">{et.date.backdated}</span>}
        </button>
      }
    >
      <div className="quenby-date-panel">
        <DayPicker
          locale={dayLocale}
          mode="single"
          required
          // Weeks start on Monday, as in the journal's own calendar.
          weekStartsOn={1}
          selected={date}
          defaultMonth={date}
          disabled={{ after: now }}
          endMonth={now}
          onSelect={(day: Date | undefined) => {
            if (day) choose(startOfLocalDay(day));
          }}
        />
        {!today && (
          <div className="quenby-panel__actions">
            <button
              type="button"
              className="q-button q-button--quiet"
              onClick={() => choose(new Date())}
            >
              {et.date.today}
            </button>
          </div>
        )}
      </div>
    </PopoverPanel>
  );
}
