// Custom moods and topics live only in the screen: an entry simply carries their slug ids.

import { slugify } from '../../ids';
import {
  customMoodColor,
  findMood,
  findTopic,
  moodFor,
  moods,
  topicFor,
  topics,
  type Mood,
  type Topic,
} from '../../vocabulary';

/** The custom items for the chosen ids that are not in the fixed lists, labelled from their ids. */
export function customMoodsFor(ids: readonly string[]): Mood[] {
  return ids.filter((id) => !findMood(id)).map(moodFor);
}

export function customTopicsFor(ids: readonly string[]): Topic[] {
  return ids.filter((id) => !findTopic(id)).map(topicFor);
}

/**
 * The custom mood a typed label makes, or null when its slug is empty or already names a mood
 * (a fixed one or a custom one of this screen).
 */
export function newCustomMood(text: string, custom: readonly Mood[]): Mood | null {
  const label = text.trim();
  const id = slugify(label);
  if (id === '' || findMood(id) || custom.some((mood) => mood.id === id)) return null;
  return { id, label, color: customMoodColor };
}

/** The custom topic a typed label makes, or null when its slug is empty or already a topic. */
export function newCustomTopic(text: string, custom: readonly Topic[]): Topic | null {
  const label = text.trim();
  const id = slugify(label);
  if (id === '' || findTopic(id) || custom.some((topic) => topic.id === id)) return null;
  return { id, label };
}

/** Every mood the picker offers: the fixed list, then this screen's custom ones. */
export function allMoods(custom: readonly Mood[]): Mood[] {
  return [...moods, ...custom];
}

export function allTopics(custom: readonly Topic[]): Topic[] {
  return [...topics, ...custom];
}

/** Topics whose label contains the typed text, case-insensitive. */
export function matchingTopics(list: readonly Topic[], text: string): Topic[] {
  const wanted = text.trim().toLowerCase();
  if (wanted === '') return [...list];
  return list.filter((topic) => topic.label.toLowerCase().includes(wanted));
}

/** Adds an item to a list unless one with its id is there already. */
export function withItem<T extends { id: string }>(list: readonly T[], item: T): T[] {
  return list.some((other) => other.id === item.id) ? [...list] : [...list, item];
}

/** Toggles an id in an ordered choice list, keeping the order of choosing. */
export function toggleId(ids: readonly string[], id: string): string[] {
  return ids.includes(id) ? ids.filter((other) => other !== id) : [...ids, id];
}
