import { Link, useRouterState } from '@tanstack/react-router';
import {
  BookOpen,
  House,
  MessageCircle,
  Moon,
  PenLine,
  Settings,
  Sun,
  type LucideIcon,
} from 'lucide-react';
import type { ReactElement } from 'react';
import { Tooltip, useT } from '../../ui';
import { shellStrings } from '../strings';
import { useTheme } from '../theme';
import './sidebar.css';

type SidebarTarget = '/' | '/journal' | '/chat' | '/new' | '/settings';

interface SidebarItem {
  to: SidebarTarget;
  labelKey: string;
  icon: LucideIcon;
}

const topItems: readonly SidebarItem[] = [
  { to: '/', labelKey: 'sidebar.today', icon: House },
  { to: '/journal', labelKey: 'sidebar.journal', icon: BookOpen },
  // Labelled Reflect, but it opens the companion chat.
  { to: '/chat', labelKey: 'sidebar.reflect', icon: MessageCircle },
];
const newEntryItem: SidebarItem = { to: '/new', labelKey: 'sidebar.newEntry', icon: PenLine };
const settingsItem: SidebarItem = { to: '/settings', labelKey: 'sidebar.settings', icon: Settings };

function SidebarLink({ item, pathname }: { item: SidebarItem; pathname: string }) {
  const t = useT();
  const label = t(item.labelKey);
  const active = pathname === item.to;
  const Icon = item.icon;
  return (
    <Tile label={label} active={active}>
      <Link
        to={item.to}
        aria-label={label}
        aria-current={active ? 'page' : undefined}
        className={`q-sidebar__tile${active ? ' is-active' : ''}`}
      >
        <Icon size={19} strokeWidth={1.75} aria-hidden="true" />
      </Link>
    </Tile>
  );
}

function Tile({
  label,
  active = false,
  children,
}: {
  label: string;
  active?: boolean;
  children: ReactElement;
}) {
  return (
    <li className="q-sidebar__slot">
      {active && <span className="q-sidebar__mark" aria-hidden="true" />}
      <Tooltip content={label} side="right">
        {children}
      </Tooltip>
    </li>
  );
}

function ThemeToggle() {
  const t = useT();
  const { theme, toggle } = useTheme();
  const dark = theme === 'dark';
  const tooltip = t(dark ? 'sidebar.lightMode' : 'sidebar.darkMode');
  return (
    <Tile label={tooltip}>
      <button
        type="button"
        className="q-sidebar__tile q-sidebar__theme"
        aria-label={t(dark ? 'sidebar.switchToLight' : 'sidebar.switchToDark')}
        onClick={toggle}
        data-theme={theme}
      >
        <Sun className="q-sidebar__sun" size={19} strokeWidth={1.75} aria-hidden="true" />
        <Moon className="q-sidebar__moon" size={19} strokeWidth={1.75} aria-hidden="true" />
      </button>
    </Tile>
  );
}

/** The narrow bar at the left of every main screen. */
export function Sidebar() {
  const pathname = useRouterState({ select: (state) => state.location.pathname });
  const { t } = shellStrings.useText();
  return (
    <nav className="q-sidebar" aria-label={t('sidebar.label')}>
      <ul className="q-sidebar__group">
        {topItems.map((item) => (
          <SidebarLink key={item.to} item={item} pathname={pathname} />
        ))}
        <li className="q-sidebar__divider" role="separator" aria-hidden="true" />
        <SidebarLink item={newEntryItem} pathname={pathname} />
      </ul>
      <ul className="q-sidebar__group">
        <ThemeToggle />
        <SidebarLink item={settingsItem} pathname={pathname} />
      </ul>
    </nav>
  );
}
