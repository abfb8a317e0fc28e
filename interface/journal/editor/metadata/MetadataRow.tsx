import { memo, type ReactNode } from 'react';
import type { Mood, Topic } from '../../vocabulary';
import { useJournals } from '../../store';
import { menuControl, type OpenMenu } from '../open-menu';
import { withItem } from './custom-tags';
import { JournalPicker } from './JournalPicker';
import { MoodPicker } from './MoodPicker';
import { TopicPicker } from './TopicPicker';
import '../controls.css';

export interface MetadataValues {
  date: Date;
  moodIds: string[];
  topicIds: string[];
  journalId: string | undefined;
}

interface MetadataRowProps {
  values: MetadataValues;
  onChange(change: Partial<MetadataValues>): void;
  customMoods: Mood[];
  onCustomMoods(moods: Mood[]): void;
  customTopics: Topic[];
  onCustomTopics(topics: Topic[]): void;
  openMenu: OpenMenu | null;
  onOpenMenu(menu: OpenMenu | null): void;
  /** Shown first in the row (the entry screen's date pill). */
  leading?: ReactNode;
}

/** The mood, topic and journal pills above the title; drawn again only when its props change. */
export const MetadataRow = memo(function MetadataRow({
  values,
  onChange,
  customMoods,
  onCustomMoods,
  customTopics,
  onCustomTopics,
  openMenu,
  onOpenMenu,
  leading,
}: MetadataRowProps) {
  const { resolveAuto } = useJournals();
  return (
    <div className="quenby-meta">
      {leading}
      <MoodPicker
        {...menuControl(openMenu, onOpenMenu, 'mood')}
        moodIds={values.moodIds}
        customMoods={customMoods}
        onChange={(moodIds) => onChange({ moodIds })}
        onAddCustom={(mood) => onCustomMoods(withItem(customMoods, mood))}
      />
      <TopicPicker
        {...menuControl(openMenu, onOpenMenu, 'topic')}
        topicIds={values.topicIds}
        customTopics={customTopics}
        onChange={(topicIds) => onChange({ topicIds })}
        onAddCustom={(topic) => onCustomTopics(withItem(customTopics, topic))}
      />
      <JournalPicker
        {...menuControl(openMenu, onOpenMenu, 'journal')}
        journalId={values.journalId}
        autoJournal={resolveAuto(values.date, values.topicIds)}
        onChange={(journalId) => onChange({ journalId })}
      />
    </div>
  );
});
