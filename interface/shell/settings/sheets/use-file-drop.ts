import { useState, type DragEvent } from 'react';

function carriesFiles(event: DragEvent): boolean {
  return Array.from(event.dataTransfer?.types ?? []).includes('Files');
}

/**
 * Lets an area take files dropped on it: `dragging` says whether files are held over it, and
 * `handlers` go on the area. Spread over a whole sheet, a file let go beside the drop target is
 * not opened by the page.
 */
export function useFileDrop(onDrop: (transfer: DataTransfer) => void) {
  const [dragging, setDragging] = useState(false);
  const handlers = {
    onDragEnter(event: DragEvent) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      setDragging(true);
    },
    onDragOver(event: DragEvent) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      setDragging(true);
    },
    onDragLeave(event: DragEvent) {
      // Moving between the area's own parts is not leaving it.
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragging(false);
    },
    onDrop(event: DragEvent) {
      event.preventDefault();
      setDragging(false);
      onDrop(event.dataTransfer);
    },
  };
  return { dragging, handlers, reset: () => setDragging(false) };
}
