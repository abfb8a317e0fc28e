// The small popover that explains AI terms.
export { GlossaryPopover, type GlossaryPopoverProps } from './GlossaryPopover';
export {
  glossary,
  glossaryButtonName,
  type GlossaryEntry,
  type GlossaryTopic,
} from './glossary-topics';
