// The new-entry screen's place for a writing companion. The journal knows nothing of what the
// companion does: it hands over a small handle on the draft being written and two places to draw.

import type { ComponentType } from 'react';
import type { OpenMenu } from '../open-menu';

/** What a companion may read and do on the new-entry screen. */
export interface WritingScreenHandle {
  /** The newest title, body and date of the draft (the body changes without redrawing). */
  current(): { title: string; body: string; date: Date };
  /** Called after every change of the body; returns the function that stops it. */
  onBodyChange(listener: () => void): () => void;
  /** Adds the text as a new last paragraph of the body. */
  appendParagraph(text: string): void;
}

export interface WritingCompanionProps {
  screen: WritingScreenHandle;
  /** The header's place for the companion's controls, after the date pill; null until drawn. */
  headerSlot: HTMLElement | null;
  /** The screen's one open pop-up; the companion's own are named `companion-…`. */
  openMenu: OpenMenu | null;
  onOpenMenu(menu: OpenMenu | null): void;
}

/** Drawn once at the end of the writing screen (its own controls float over the writing area). */
export type WritingCompanion = ComponentType<WritingCompanionProps>;
