import '../testing/jsdom-layout';
import type { Editor } from '@tiptap/core';
import {
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
  RouterProvider,
} from '@tanstack/react-router';
import { act, render, screen } from '@testing-library/react';
import { useEffect } from 'react';
import { createPortal } from 'react-dom';
import { beforeEach, describe, expect, it } from 'vitest';
import { LanguageProvider, TooltipProvider } from '../../../ui';
import { pressBox, typeText } from '../../../ui/quiet-text-testing';
import type { EntryDraft } from '../../records';
import { JournalsProvider } from '../../store';
import type { WritingCompanionProps, WritingScreenHandle } from './companion-slot';
import { NewEntryScreen } from './NewEntryScreen';

let handle: WritingScreenHandle | undefined;
let bodyChanges = 0;

/** A companion that keeps the handle it was given and shows one control in the header. */
function Probe({ screen: writing, headerSlot }: WritingCompanionProps) {
  useEffect(() => {
    handle = writing;
  }, [writing]);
  return headerSlot && createPortal(<span>companion here</span>, headerSlot);
}

async function renderNew() {
  const root = createRootRoute({
    component: () => (
      <LanguageProvider>
        <JournalsProvider>
          <TooltipProvider>
            <NewEntryScreen companion={Probe} />
          </TooltipProvider>
        </JournalsProvider>
      </LanguageProvider>
    ),
  });
  const newRoute = createRoute({ getParentRoute: () => root, path: '/new', component: () => null });
  const router = createRouter({
    routeTree: root.addChildren([newRoute]),
    history: createMemoryHistory({ initialEntries: ['/new'] }),
  });
  const view = render(<RouterProvider router={router} />);
  await act(() => router.load());
  await act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
  return view;
}

const drafts = () =>
  JSON.parse(localStorage.getItem('norv.entryDrafts.v1') ?? '[]') as EntryDraft[];

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('norv.entries.v1', '[]');
  handle = undefined;
  bodyChanges = 0;
});

describe('the new-entry screen with a writing companion', () => {
  it('tells the companion of body changes only, and adds its paragraph to the body and the draft', async () => {
    const view = await renderNew();
    expect(screen.getByText('companion here').closest('header')).toBeTruthy();
    handle!.onBodyChange(() => (bodyChanges += 1));

    const title = screen.getByRole('textbox', { name: 'Entry title' });
    pressBox(title);
    typeText(title, 'Dawn');
    expect(bodyChanges).toBe(0);
    expect(handle!.current().title).toBe('Dawn');

    const text = view.container.querySelector('.quenby-editor__text') as HTMLElement & {
      editor: Editor;
    };
    act(() => {
      text.editor.commands.insertContent('The tide');
    });
    expect(bodyChanges).toBe(1);
    expect(handle!.current().body).toContain('The tide');

    act(() => handle!.appendParagraph('Tamsel nudge: What felt new?'));
    expect(bodyChanges).toBe(2);
    expect(text.textContent).toContain('Tamsel nudge: What felt new?');
    expect(drafts()[0]!.body).toMatch(/The tide.*<p>Tamsel nudge: What felt new\?<\/p>$/s);
  });
});
