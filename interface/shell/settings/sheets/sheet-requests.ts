// What a screen asks its sheets to show. One request at a time; each step closes its sheet and
// the next opens after a short pause, so two never overlap.

/** The pause between closing one sheet or dialog and acting on it (or opening the next). */
export const sheetStepMs = 180;

export interface ConfirmationRequest {
  title: string;
  body: string;
  /** The lines of the "This affects" box. */
  items: readonly string[];
  note: string;
  confirmLabel: string;
  destructive: boolean;
  onConfirm(): void;
}

export interface PassphraseRequest {
  title: string;
  body: string;
  label: string;
  actionLabel: string;
  /** Receives the passphrase exactly as typed. */
  onSubmit(passphrase: string): void;
}

export interface DropZoneRequest {
  title: string;
  body: string;
  actionLabel: string;
  acceptLabel: string;
  destructive: boolean;
  /** The lines of the "Before importing" box. */
  hints: readonly string[];
  /** Opens the system file chooser. */
  onBrowse(): void;
  onFiles(files: readonly File[]): void;
}

export interface OutcomeRequest {
  title: string;
  body: string;
  /** The lines of the "What changed" box, when there are any. */
  items?: readonly string[];
}

export type SheetRequest =
  | { kind: 'confirmation'; request: ConfirmationRequest }
  | { kind: 'passphrase'; request: PassphraseRequest }
  | { kind: 'dropZone'; request: DropZoneRequest }
  | { kind: 'outcome'; request: OutcomeRequest };
