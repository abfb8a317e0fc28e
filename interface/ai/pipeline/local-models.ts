// The local model service, as the setup screens reach it: through the host, which talks to the
// service on this machine. Outside the desktop app there is no way to it.

import { currentBridge, type OllamaPullResult, type OllamaStatus } from '../../foundation';

export type { OllamaPullResult, OllamaStatus };

export const localModelTexts = {
  desktopOnly: 'Ollama can only be reached from the Quenby desktop app.',
  chooseModel: 'Choose a model before downloading.',
} as const;

/** The part of the bridge the local model service uses. */
export interface LocalModelBridge {
  checkOllama?(): Promise<OllamaStatus>;
  pullOllamaModel?(model: string): Promise<OllamaPullResult>;
}

function defaultBridge(): LocalModelBridge | null {
  return (currentBridge()?.ai as LocalModelBridge | undefined) ?? null;
}

/** Whether the service answers and which models it has; the host's answer as it comes. */
export async function checkLocalModelService(
  bridge: LocalModelBridge | null = defaultBridge(),
): Promise<OllamaStatus> {
  if (!bridge?.checkOllama) {
    return { reachable: false, models: [], message: localModelTexts.desktopOnly };
  }
  return bridge.checkOllama();
}

/** Asks the service to download a model; fails with the host's sentence. */
export async function pullLocalModel(
  model: string,
  bridge: LocalModelBridge | null = defaultBridge(),
): Promise<OllamaPullResult> {
  const name = model.trim();
  if (!name) throw new Error(localModelTexts.chooseModel);
  if (!bridge?.pullOllamaModel) throw new Error(localModelTexts.desktopOnly);
  return bridge.pullOllamaModel(name);
}
