// The fixed texts of the AI setup screens.

export const setupTexts = {
  localTitle: 'Local AI',
  localIntro: 'Runs on this computer. Nothing leaves the device.',
  localEmpty:
    'No Ollama profile yet. Quenby supports Ollama for local AI so setup stays simple and dependable.',
  addLocal: 'Add Ollama',
  cloudTitle: 'Cloud AI',
  cloudIntro: 'Uses your own account with a provider. Keys stay on this device.',
  cloudEmpty: 'No cloud providers yet.',
  addCloud: 'Add cloud provider',
  setupHelp: 'Setup help',
  test: 'Test',
  testing: 'Testing...',
  editProvider: 'Edit provider',
  removeProvider: 'Remove provider',
  cancel: ' Cancel',
  testAndSave: 'Test and save',
  checked: 'Checked ',
  justNow: 'just now',
  savedLocally: ' · saved locally',
  keyMissing: ' · key missing',
  keyMissingTest: 'Add or replace the saved key before testing this cloud profile.',
  // The local form.
  ollamaBoxTitle: 'Ollama',
  ollamaBoxText:
    'The supported local AI path. Keep Ollama open, then choose an installed model or one Quenby can download.',
  modelLabel: 'Ollama model',
  modelNameLabel: 'Ollama model name',
  localNicknameLabel: 'Local provider nickname',
  localNicknamePlaceholder: 'Nickname (optional)',
  localNote: 'Quenby tests with one tiny built-in prompt. Your journal is not read for setup.',
  installedGroup: 'Installed in Ollama',
  recommendedGroup: 'Recommended',
  customLocal: 'Custom model...',
  customLocalHint: 'Use the exact model name shown in Ollama.',
  installedHint: 'This model is installed in Ollama.',
  // The Ollama setup panel.
  ollamaSetup: 'Ollama setup',
  ollamaSetupNote:
    "Some Ollama models may require Ollama sign-in or cloud access. Quenby's recommendations are meant for local download.",
  checkingOllama: 'Checking Ollama...',
  checkPrompt: 'Check whether Ollama is ready.',
  checkFailed: 'Quenby could not check Ollama yet. Try again in a moment.',
  install: 'Install',
  check: 'Check',
  newTitle: 'New to local AI?',
  newText: 'Install Ollama, open it, come back and press Check, then choose or download a model.',
  haveText:
    'Already have Ollama? Press Check and Quenby will list your installed models in the dropdown above.',
  openOllamaFirst: 'Open Ollama before downloading a model.',
  downloading: 'Downloading...',
  downloadAgain: 'Download again',
  downloadModel: 'Download model',
  stages: ['Checking', 'Downloading', 'Verifying'] as const,
  // The cloud form.
  vendorLabel: 'Cloud provider',
  chooseModel: 'Choose a model',
  customCloud: 'Custom model',
  customCloudHint: 'Use Custom if your provider account has a model that is not listed.',
  cloudModelLabel: 'Cloud model',
  keyLabel: 'Cloud provider API key',
  keyPlaceholderNew: 'Paste API key (stays on this device)',
  keyPlaceholderEdit: 'Paste new key to replace (optional)',
  customCloudLabel: 'Custom cloud model name',
  cloudNicknameLabel: 'Cloud provider nickname',
  cloudNicknamePlaceholder: 'Nickname (e.g. Personal, Work)',
  keySaveFailed: 'Quenby could not save that key yet. Check it and try again.',
  // The setup help dialogs.
  closeHelp: 'Close setup help',
  gotIt: 'Got it',
  helpNote:
    'The test is only a connection check. It uses a short built-in prompt and does not read your journal.',
} as const;

/** Where "Install" sends the user. */
export const ollamaDownloadUrl = 'https://ollama.com/download';

export interface HelpStep {
  title: string;
  text: string;
}

export const setupHelp: Readonly<
  Record<'local' | 'cloud', { title: string; intro: string; steps: readonly HelpStep[] }>
> = {
  local: {
    title: 'Set up local AI',
    intro: 'Local AI runs on your computer. Quenby uses Ollama so setup stays predictable.',
    steps: [
      {
        title: 'Install Ollama',
        text: 'Quenby supports Ollama for local AI. If you already have it, open it and press Check.',
      },
      {
        title: 'Download a model',
        text: 'Choose an installed model, or let Quenby ask Ollama to download a recommended local model. Your journal is not involved.',
      },
      {
        title: 'Test and save',
        text: 'Quenby checks the connection before saving. If the app is closed or the model name is wrong, it will tell you.',
      },
    ],
  },
  cloud: {
    title: 'Set up cloud AI',
    intro:
      'Cloud AI uses your own provider account. Quenby keeps the key local and asks before journal text is sent.',
    steps: [
      {
        title: 'Choose your provider',
        text: 'Pick a supported cloud provider and choose a model from the list unless you know a custom one.',
      },
      {
        title: 'Save your key',
        text: 'The key stays on this device. Quenby only uses it after you approve cloud AI.',
      },
      {
        title: 'Press Test',
        text: 'Quenby asks the provider to reply once. No journal text is included.',
      },
    ],
  },
};
