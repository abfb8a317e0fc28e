import { Tabs as Primitive } from 'radix-ui';
import type { ReactNode } from 'react';
import './controls.css';

interface TabsProps {
  value: string;
  onValueChange(value: string): void;
  children: ReactNode;
  className?: string;
}

export function Tabs({ value, onValueChange, children, className }: TabsProps) {
  return (
    <Primitive.Root
      value={value}
      onValueChange={onValueChange}
      className={`q-tabs${className ? ` ${className}` : ''}`}
    >
      {children}
    </Primitive.Root>
  );
}

export function TabsList({ children, label }: { children: ReactNode; label: string }) {
  return (
    <Primitive.List className="q-tabs__list" aria-label={label}>
      {children}
    </Primitive.List>
  );
}

export function TabsTrigger({ value, children }: { value: string; children: ReactNode }) {
  return (
    <Primitive.Trigger value={value} className="q-tabs__trigger">
      {children}
    </Primitive.Trigger>
  );
}

export function TabsContent({ value, children }: { value: string; children: ReactNode }) {
  return (
    <Primitive.Content value={value} className="q-tabs__content">
      {children}
    </Primitive.Content>
  );
}
