// The fixed moods, topics and journal colours. Custom moods and topics are not kept as lists:
// an entry simply carries their slug ids.

export interface Mood {
  id: string;
  label: string;
  color: string;
}

export interface Topic {
  id: string;
  label: string;
}

export const moods: readonly Mood[] = [
  { id: 'calm', label: 'Calm', color: 'oklch(0.82 0.04 220)' },
  { id: 'content', label: 'Content', color: 'oklch(0.85 0.06 95)' },
  { id: 'grateful', label: 'Grateful', color: 'oklch(0.83 0.07 55)' },
  { id: 'hopeful', label: 'Hopeful', color: 'oklch(0.82 0.06 155)' },
  { id: 'tender', label: 'Tender', color: 'oklch(0.85 0.05 20)' },
  { id: 'curious', label: 'Curious', color: 'oklch(0.80 0.07 285)' },
  { id: 'tired', label: 'Tired', color: 'oklch(0.72 0.02 250)' },
  { id: 'restless', label: 'Restless', color: 'oklch(0.78 0.06 40)' },
  { id: 'anxious', label: 'Anxious', color: 'oklch(0.75 0.05 300)' },
  { id: 'sad', label: 'Sad', color: 'oklch(0.68 0.04 250)' },
  { id: 'frustrated', label: 'Frustrated', color: 'oklch(0.70 0.08 25)' },
  { id: 'numb', label: 'Numb', color: 'oklch(0.75 0.01 250)' },
];

/** The dot colour of every custom mood. */
export const customMoodColor = 'oklch(0.80 0.03 285)';

export const topics: readonly Topic[] = [
  { id: 'work', label: 'Work' },
  { id: 'relationships', label: 'Relationships' },
  { id: 'health', label: 'Health' },
  { id: 'creativity', label: 'Creativity' },
  { id: 'money', label: 'Money' },
  { id: 'rest', label: 'Rest' },
  { id: 'family', label: 'Family' },
  { id: 'home', label: 'Home' },
  { id: 'learning', label: 'Learning' },
];

/** In the order the colour picker shows them. */
export const journalColors: readonly string[] = [
  'oklch(0.78 0.06 55)',
  'oklch(0.78 0.07 155)',
  'oklch(0.78 0.06 220)',
  'oklch(0.78 0.07 285)',
  'oklch(0.80 0.06 20)',
  'oklch(0.78 0.05 95)',
  'oklch(0.75 0.02 250)',
  'oklch(0.80 0.07 350)',
];

// What each journal colour is called where it must be said rather than seen (a swatch's name).
const journalColorNames: Readonly<Record<string, string>> = {
  'oklch(0.78 0.06 55)': 'Peach',
  'oklch(0.78 0.07 155)': 'Sage',
  'oklch(0.78 0.06 220)': 'Sky',
  'oklch(0.78 0.07 285)': 'Lavender',
  'oklch(0.80 0.06 20)': 'Coral',
  'oklch(0.78 0.05 95)': 'Sand',
  'oklch(0.75 0.02 250)': 'Slate',
  'oklch(0.80 0.07 350)': 'Blush',
};

/** The name of a journal colour; a colour from elsewhere is named by its value. */
export function colorName(color: string): string {
  return journalColorNames[color] ?? color;
}

export function findMood(id: string): Mood | undefined {
  return moods.find((mood) => mood.id === id);
}

export function findTopic(id: string): Topic | undefined {
  return topics.find((topic) => topic.id === id);
}

/** The label shown for a custom mood or topic id: long-walks shows as Long Walks. */
export function labelFromId(id: string): string {
  return id
    .split('-')
    .filter((piece) => piece !== '')
    .map((piece) => piece.charAt(0).toUpperCase() + piece.slice(1))
    .join(' ');
}

/** The mood with its label and colour, custom ones labelled from their id. */
export function moodFor(id: string): Mood {
  return findMood(id) ?? { id, label: labelFromId(id), color: customMoodColor };
}

/** The topic with its label, custom ones labelled from their id. */
export function topicFor(id: string): Topic {
  return findTopic(id) ?? { id, label: labelFromId(id) };
}
