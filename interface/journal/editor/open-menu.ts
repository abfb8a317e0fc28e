// Each writing screen keeps one value naming its open pop-up; opening one closes any other.

export type OpenMenu =
  | 'date'
  | 'mood'
  | 'topic'
  | 'journal'
  | 'insert'
  | 'text'
  /** The companion's own controls name themselves. */
  | `companion-${string}`;

export interface MenuControl {
  open: boolean;
  onOpenChange(open: boolean): void;
}

/** The open/close pair for the pop-up named `name`, over the screen's one open-menu value. */
export function menuControl(
  openMenu: OpenMenu | null,
  setOpenMenu: (menu: OpenMenu | null) => void,
  name: OpenMenu,
): MenuControl {
  return {
    open: openMenu === name,
    onOpenChange: (open) => setOpenMenu(open ? name : openMenu === name ? null : openMenu),
  };
}
