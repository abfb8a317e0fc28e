// Renders Tamsel with the stores he reads, over a stand-in for the new-entry screen.
import {
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
  RouterProvider,
} from '@tanstack/react-router';
import { act, render } from '@testing-library/react';
import { useMemo, useState } from 'react';
import type { OpenMenu, WritingScreenHandle } from '../../../journal/editor';
import { JournalsProvider } from '../../../journal';
import { TooltipProvider } from '../../../ui';
import { AiPrefsProvider } from '../../prefs';
import type { TriggerClock } from '../auto-trigger';
import { TamselCompanion } from '../TamselCompanion';

/** The draft being written, and everything the screen was asked to do with it. */
export interface StubScreen extends WritingScreenHandle {
  draft: { title: string; body: string; date: Date };
  appended: string[];
  /** Changes the body as typing would. */
  setBody(body: string): void;
}

export function stubScreen(body = '', title = ''): StubScreen {
  const listeners = new Set<() => void>();
  const stub: StubScreen = {
    draft: { title, body, date: new Date('2026-03-10T09:00:00.000Z') },
    appended: [],
    current: () => ({ ...stub.draft }),
    onBodyChange(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    appendParagraph(text) {
      stub.appended.push(text);
    },
    setBody(next) {
      stub.draft.body = next;
      for (const listener of listeners) listener();
    },
  };
  return stub;
}

/** A clock whose time and one pending timer the test moves by hand. */
export function manualClock() {
  let now = Date.parse('2026-03-10T09:00:00.000Z');
  let timer: { at: number; run(): void } | null = null;
  const clock: TriggerClock = {
    now: () => now,
    setTimeout(run, ms) {
      timer = { at: now + ms, run };
      return timer;
    },
    clearTimeout(handle) {
      if (handle === timer) timer = null;
    },
  };
  return {
    clock,
    /** Moves the time on, running the timer when its moment comes. */
    advance(ms: number) {
      now += ms;
      if (timer && timer.at <= now) {
        const due = timer;
        timer = null;
        due.run();
      }
    },
  };
}

function Screen({ screen, clock }: { screen: WritingScreenHandle; clock?: TriggerClock }) {
  const [headerSlot, setHeaderSlot] = useState<HTMLElement | null>(null);
  const [openMenu, setOpenMenu] = useState<OpenMenu | null>(null);
  const options = useMemo(() => (clock ? { clock } : {}), [clock]);
  return (
    <div>
      <header data-testid="header" ref={setHeaderSlot} />
      <TamselCompanion
        screen={screen}
        headerSlot={headerSlot}
        openMenu={openMenu}
        onOpenMenu={setOpenMenu}
        options={options}
      />
    </div>
  );
}

export async function renderCompanion(screen: WritingScreenHandle, clock?: TriggerClock) {
  const root = createRootRoute({
    component: () => (
      <AiPrefsProvider>
        <JournalsProvider>
          <TooltipProvider>
            <Screen screen={screen} {...(clock ? { clock } : {})} />
          </TooltipProvider>
        </JournalsProvider>
      </AiPrefsProvider>
    ),
  });
  const settings = createRoute({
    getParentRoute: () => root,
    path: '/settings',
    component: () => null,
  });
  const writing = createRoute({ getParentRoute: () => root, path: '/new', component: () => null });
  const router = createRouter({
    routeTree: root.addChildren([writing, settings]),
    history: createMemoryHistory({ initialEntries: ['/new'] }),
  });
  const view = render(<RouterProvider router={router} />);
  await act(() => router.load());
  return view;
}
