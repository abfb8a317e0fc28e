// The editing component's configuration. Its schema is the whole of what an entry body may
// hold: anything else in a stored or pasted body (scripts, event handlers, unknown elements,
// unsafe links) is dropped on the way in and can never be written back out.

import type { AnyExtension, Editor } from '@tiptap/core';
import { Extension } from '@tiptap/core';
import { CodeBlock } from '@tiptap/extension-code-block';
import { Image, type ImageOptions } from '@tiptap/extension-image';
import { Link } from '@tiptap/extension-link';
import { OrderedList } from '@tiptap/extension-list';
import { Placeholder } from '@tiptap/extension-placeholder';
import { Typography } from '@tiptap/extension-typography';
import type { Node as ProseMirrorNode } from '@tiptap/pm/model';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import { StarterKit } from '@tiptap/starter-kit';
import { cachedPicture, hashOfRef, keepPicture, loadPicture } from '../../../foundation';
import { isImageFile, preparePicture, type ImagePlatform } from './image-intake';

export const editorImageClass = 'quenby-editor-image';
export const linkTarget = '_blank';
export const linkRel = 'noopener noreferrer nofollow';

const fixed = (value: string) => ({ default: value, parseHTML: () => value });

/** Links open outside the app, and only for addresses that cannot run script. */
const JournalLink = Link.extend({
  addAttributes() {
    return {
      href: { default: null, parseHTML: (element: HTMLElement) => element.getAttribute('href') },
      target: fixed(linkTarget),
      rel: fixed(linkRel),
    };
  },
}).configure({ openOnClick: false, enableClickSelection: false });

/** A plain code block: the language class is left out of the stored markup. */
const JournalCodeBlock = CodeBlock.extend({
  addAttributes() {
    return {};
  },
  addInputRules() {
    return [];
  },
  renderHTML() {
    return ['pre', ['code', 0]];
  },
});

/** Numbered lists keep where they start, nothing else. */
const JournalOrderedList = OrderedList.extend({
  addAttributes() {
    return {
      start: {
        default: 1,
        parseHTML: (element: HTMLElement) => {
          const start = Number.parseInt(element.getAttribute('start') ?? '', 10);
          return Number.isFinite(start) ? start : 1;
        },
        renderHTML: (attributes: Record<string, unknown>) =>
          attributes.start === 1 ? {} : { start: attributes.start },
      },
    };
  },
});

// Holds a picture's place while it loads: a transparent pixel, drawn at the picture's shape.
const blankPicture =
  'data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7';
const shownAttributes = ['alt', 'title', 'width', 'height'] as const;

function positive(value: unknown): number | null {
  const number = Number(value);
  return Number.isFinite(number) && number > 0 ? number : null;
}

/**
 * Draws one picture block. A body names a stored picture by reference: it shows from memory
 * when it was shown lately, else a calm placeholder of its size holds the place until the vault
 * has answered. A data URL (an older body) is shown as it is.
 */
function pictureView(initial: ProseMirrorNode, unnamed: () => string) {
  const image = document.createElement('img');
  image.className = editorImageClass;
  image.draggable = true;
  let source: string | null = null;

  const showLoaded = (url: string) => {
    image.src = url;
    delete image.dataset.picture;
    image.style.removeProperty('aspect-ratio');
    image.style.removeProperty('width');
  };

  const showPlaceholder = (node: ProseMirrorNode, state: 'loading' | 'missing') => {
    image.src = blankPicture;
    image.dataset.picture = state;
    const width = positive(node.attrs.width);
    const height = positive(node.attrs.height);
    image.style.setProperty('aspect-ratio', width && height ? `${width} / ${height}` : '4 / 3');
    if (!width) image.style.setProperty('width', '100%');
  };

  const apply = (node: ProseMirrorNode) => {
    for (const name of shownAttributes) {
      const value: unknown = node.attrs[name];
      if (value === null || value === undefined || value === '') image.removeAttribute(name);
      else image.setAttribute(name, String(value));
    }
    // A picture the writer did not describe is still named for a screen reader; the name lives
    // only on the screen, never in the stored body.
    if (image.hasAttribute('alt')) image.removeAttribute('aria-label');
    else image.setAttribute('aria-label', unnamed());
    const src = typeof node.attrs.src === 'string' ? node.attrs.src : '';
    if (src === source) return;
    source = src;
    const hash = hashOfRef(src);
    if (hash === null) {
      showLoaded(src);
      return;
    }
    const known = cachedPicture(hash);
    if (known !== undefined) {
      showLoaded(known);
      return;
    }
    showPlaceholder(node, 'loading');
    void loadPicture(hash).then((url) => {
      if (source !== src) return;
      if (url === null) showPlaceholder(node, 'missing');
      else showLoaded(url);
    });
  };

  apply(initial);
  return {
    dom: image,
    update(node: ProseMirrorNode) {
      if (node.type !== initial.type) return false;
      apply(node);
      return true;
    },
  };
}

/**
 * The picture block: stored picture references and inline data URLs allowed, always drawn with
 * the editor's image class.
 */
const JournalImage = Image.extend<ImageOptions & { unnamed: () => string }>({
  addOptions() {
    return { ...this.parent!(), unnamed: () => '' };
  },
  addAttributes() {
    const attribute = (name: string) => ({
      default: null,
      parseHTML: (element: HTMLElement) => element.getAttribute(name),
    });
    return {
      src: attribute('src'),
      alt: attribute('alt'),
      title: attribute('title'),
      width: attribute('width'),
      height: attribute('height'),
    };
  },
  addNodeView() {
    const { unnamed } = this.options;
    return ({ node }) => pictureView(node, unnamed);
  },
}).configure({ inline: false, allowBase64: true, HTMLAttributes: { class: editorImageClass } });

/** Inserts a prepared picture in place of the current selection. */
export function insertImage(
  editor: Editor,
  src: string,
  size: { width?: number; height?: number } = {},
): void {
  if (editor.isDestroyed) return;
  editor.chain().focus().setImage({ src, width: size.width, height: size.height }).run();
}

/**
 * Prepares every picture, stores it and inserts each as soon as the vault holds it, in the order
 * they finish. The body refers to a picture only after it is stored, so no save can get ahead of
 * its picture.
 */
export function takeInImages(editor: Editor, files: File[], platform?: ImagePlatform): void {
  for (const file of files) {
    void preparePicture(file, platform).then(async (picture) => {
      if (!picture) return;
      const src = await keepPicture(picture.dataUrl);
      insertImage(editor, src, picture);
    });
  }
}

function filesOf(transfer: DataTransfer | null): File[] {
  return transfer ? Array.from(transfer.files) : [];
}

/** Pasted and dropped pictures go through image intake instead of the default handling. */
const ImageIntake = Extension.create<{ platform: ImagePlatform | undefined }>({
  name: 'quenbyImageIntake',
  addOptions() {
    return { platform: undefined };
  },
  addProseMirrorPlugins() {
    const { editor } = this;
    const { platform } = this.options;
    return [
      new Plugin({
        key: new PluginKey('quenbyImageIntake'),
        props: {
          handlePaste(_view, event) {
            const images = filesOf(event.clipboardData).filter(isImageFile);
            if (images.length === 0) return false;
            event.preventDefault();
            if (editor.isEditable) takeInImages(editor, images, platform);
            return true;
          },
          handleDrop(view, event) {
            const files = filesOf(event.dataTransfer);
            if (files.length === 0) return false;
            // A file dropped anywhere must never make the page navigate to it.
            event.preventDefault();
            const images = files.filter(isImageFile);
            if (images.length === 0 || !editor.isEditable) return true;
            const at = view.posAtCoords({ left: event.clientX, top: event.clientY });
            if (at) editor.commands.setTextSelection(at.pos);
            takeInImages(editor, images, platform);
            return true;
          },
        },
      }),
    ];
  },
});

export interface ExtensionOptions {
  /** Shown on an empty first paragraph; a function is asked each time it is drawn. */
  placeholder: string | (() => string);
  imagePlatform?: ImagePlatform;
  /** The name a screen reader gives a picture without a description. */
  pictureName?: () => string;
}

export function editorExtensions({
  placeholder,
  imagePlatform,
  pictureName = () => '',
}: ExtensionOptions): AnyExtension[] {
  return [
    StarterKit.configure({
      heading: { levels: [1, 2, 3, 4, 5, 6] },
      link: false,
      codeBlock: false,
      orderedList: false,
      // The stored body stays exactly what was written: no paragraph is added behind it.
      trailingNode: false,
    }),
    JournalLink,
    JournalCodeBlock,
    JournalOrderedList,
    JournalImage.configure({ unnamed: pictureName }),
    Placeholder.configure({ placeholder, showOnlyWhenEditable: false }),
    Typography,
    ImageIntake.configure({ platform: imagePlatform }),
  ];
}
