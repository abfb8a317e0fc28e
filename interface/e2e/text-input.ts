// Text input as platform input methods deliver it, through Chromium's own input pipeline (the
// DevTools protocol), and what assistive technology reads from a text box. For any screen with
// text boxes: the entry title, the chat composer, secret fields.
import type { Page } from 'playwright-core';

export interface InputMethod {
  /** Shows `text` as the composition in progress (an input method's pre-edit text). */
  compose(text: string): Promise<void>;
  /** Ends a composition in progress with `text`, or inserts `text` in one piece without one. */
  commit(text: string): Promise<void>;
  /** A dead key and a letter, composed as the platform's input method does: ´ then a gives á. */
  deadKey(accent: string, result: string): Promise<void>;
  /** An input-method conversion: each of `steps` composed in turn, then `result` committed. */
  convert(steps: string[], result: string): Promise<void>;
  detach(): Promise<void>;
}

/** An input method for the page's focused element. */
export async function inputMethod(page: Page): Promise<InputMethod> {
  const cdp = await page.context().newCDPSession(page);
  const compose = async (text: string) => {
    await cdp.send('Input.imeSetComposition', {
      text,
      selectionStart: text.length,
      selectionEnd: text.length,
    });
  };
  const commit = async (text: string) => {
    await cdp.send('Input.insertText', { text });
  };
  return {
    compose,
    commit,
    async deadKey(accent, result) {
      await compose(accent);
      await commit(result);
    },
    async convert(steps, result) {
      for (const step of steps) await compose(step);
      await commit(result);
    },
    detach: () => cdp.detach(),
  };
}

export interface AccessibleField {
  role: string;
  name: string;
  value: string | undefined;
  /** Placeholder text as the browser hands it to assistive technology. */
  placeholder: string | undefined;
  multiline: boolean;
  disabled: boolean;
  focused: boolean;
}

interface AxValue {
  value?: unknown;
}
interface AxNode {
  ignored?: boolean;
  role?: AxValue;
  name?: AxValue & { sources?: Array<{ type: string; attribute?: string; value?: AxValue }> };
  value?: AxValue;
  properties?: Array<{ name: string; value: AxValue }>;
}

/**
 * The text boxes named `name` as the browser's accessibility tree holds them (not as the page's
 * markup says), so a test sees what a screen reader would read.
 */
export async function accessibleFields(page: Page, name: string): Promise<AccessibleField[]> {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as { nodes: AxNode[] };
    return nodes
      .filter((node) => !node.ignored && node.name?.value === name)
      .filter((node) => /textbox|textfield|searchbox/i.test(String(node.role?.value)))
      .map((node) => {
        const property = (key: string) =>
          node.properties?.find((entry) => entry.name === key)?.value.value;
        const text = (value: AxValue | undefined) =>
          value?.value === undefined ? undefined : String(value.value);
        return {
          role: String(node.role?.value),
          name,
          value: text(node.value),
          // The browser keeps the placeholder among the name's sources (a hint, not the name).
          placeholder: text(
            node.name?.sources?.find((source) => source.attribute === 'placeholder')?.value,
          ),
          multiline: property('multiline') === true,
          disabled: property('disabled') === true,
          focused: property('focused') === true,
        };
      });
  } finally {
    await cdp.detach();
  }
}
