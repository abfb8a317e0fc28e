// The fixed texts of Tamsel on the new-entry screen.

export const nudgeTexts = {
  noProvider: 'Set up an AI provider in Settings before asking for a nudge.',
  quenbyLabel: 'Quenby',
  cardLabelPrefix: 'Tamsel · ',
  dismiss: 'Dismiss nudge',
  cardNote: 'A starting point, not a conclusion. You decide if it fits.',
  notThisOne: 'Not this one',
  addToEntry: 'Add to entry',
  addedPrefix: 'Tamsel nudge: ',
  askName: 'Ask Tamsel for a nudge',
  offName: 'Tamsel — nudges are off',
  hide: 'Hide Tamsel for this entry',
  show: 'Show Tamsel for this entry',
  localBadge: 'Stays on this device',
  localBadgeTip: 'Nudges run on your own machine. Nothing leaves your device.',
  asksFirst: '· asks first',
  quietByDefault: 'Tamsel is quiet by default.',
  howTitle: 'How nudges work',
  howText:
    'Tap Tamsel while writing. He returns one short prompt. If it helps, add it to the entry; if not, dismiss it.',
  noReadyCloud: 'No cloud provider with a saved key is ready yet. Add one in Settings.',
  manageLink: 'Manage nudges in Settings →',
  popoverLabel: 'Nudge status',
} as const;
