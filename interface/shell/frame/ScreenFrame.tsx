import type { ReactNode } from 'react';
import { Sidebar } from '../sidebar/Sidebar';
import './frame.css';

/** A main screen: the sidebar at the left, the screen's content on the mesh background. */
export function ScreenFrame({ children }: { children: ReactNode }) {
  return (
    <div className="q-frame q-mesh">
      <Sidebar />
      <main className="q-frame__main">{children}</main>
    </div>
  );
}
