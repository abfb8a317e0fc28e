// The fixed tables the AI screens draw from: vendors and their models, the chat prompt presets,
// the feature list and what each nudge setting sends.

import type {
  AiFeatureId,
  CloudVendor,
  HelperId,
  NudgeScope,
  PromptPresetId,
  ProviderKind,
} from './ai-prefs-record';

export interface CloudVendorRow {
  id: CloudVendor;
  label: string;
}

/** In display order. */
export const cloudVendors: readonly CloudVendorRow[] = [
  { id: 'openai', label: 'OpenAI' },
  { id: 'anthropic', label: 'Anthropic' },
  { id: 'google', label: 'Google' },
  { id: 'groq', label: 'Groq' },
  { id: 'deepinfra', label: 'DeepInfra' },
  { id: 'mistral', label: 'Mistral' },
  { id: 'openrouter', label: 'OpenRouter' },
  { id: 'together', label: 'Together AI' },
];

export interface CatalogModel {
  id: string;
  label: string;
  description: string;
}

/**
 * The models offered per vendor; the first of each is the vendor's default. A profile may hold a
 * model that is not listed (a custom model): the catalog only supplies choices and labels.
 */
export const modelCatalogs: Readonly<Record<CloudVendor, readonly CatalogModel[]>> = {
  openai: [
    {
      id: 'gpt-5.4-mini',
      label: 'GPT-5.4 mini',
      description: 'Good default for everyday reflection.',
    },
    { id: 'gpt-5.5', label: 'GPT-5.5', description: 'More capable, usually higher cost.' },
    { id: 'gpt-5.4', label: 'GPT-5.4', description: 'Balanced capability for deeper prompts.' },
  ],
  anthropic: [
    {
      id: 'claude-haiku-4-5-20251001',
      label: 'Claude Haiku 4.5',
      description: 'Fastest current Claude option.',
    },
    {
      id: 'claude-sonnet-5',
      label: 'Claude Sonnet 5',
      description: 'Balanced speed and intelligence.',
    },
    {
      id: 'claude-opus-4-8',
      label: 'Claude Opus 4.8',
      description: 'Stronger for complex reflection.',
    },
    {
      id: 'claude-fable-5',
      label: 'Claude Fable 5',
      description: 'Most capable current Claude option.',
    },
  ],
  google: [
    {
      id: 'gemini-3.1-flash-lite',
      label: 'Gemini 3.1 Flash-Lite',
      description: 'Low-latency, lower-cost reflection.',
    },
    {
      id: 'gemini-3.5-flash',
      label: 'Gemini 3.5 Flash',
      description: 'Stronger everyday Gemini model.',
    },
    {
      id: 'gemini-2.5-flash',
      label: 'Gemini 2.5 Flash',
      description: 'Stable price-performance option.',
    },
    {
      id: 'gemini-3.1-pro-preview',
      label: 'Gemini 3.1 Pro Preview',
      description: 'Preview model for more complex prompts.',
    },
  ],
  groq: [
    {
      id: 'llama-3.1-8b-instant',
      label: 'Llama 3.1 8B Instant',
      description: 'Fast, low-cost Groq default.',
    },
    {
      id: 'llama-3.3-70b-versatile',
      label: 'Llama 3.3 70B',
      description: 'Better quality while staying quick.',
    },
    {
      id: 'openai/gpt-oss-120b',
      label: 'GPT-OSS 120B',
      description: 'Open-weight model served by Groq.',
    },
  ],
  deepinfra: [
    {
      id: 'deepseek-ai/DeepSeek-V3',
      label: 'DeepSeek V3',
      description: 'Strong general model on DeepInfra.',
    },
    {
      id: 'meta-llama/Llama-3.3-70B-Instruct',
      label: 'Llama 3.3 70B',
      description: 'Reliable open model for reflection.',
    },
    { id: 'Qwen/Qwen3-32B', label: 'Qwen3 32B', description: 'Compact, capable open model.' },
  ],
  mistral: [
    {
      id: 'mistral-small-latest',
      label: 'Mistral Small',
      description: 'Fast Mistral default for everyday use.',
    },
    {
      id: 'mistral-large-latest',
      label: 'Mistral Large',
      description: 'More capable Mistral model.',
    },
  ],
  openrouter: [
    { id: 'openai/gpt-5.2', label: 'GPT-5.2', description: 'OpenRouter-routed premium model.' },
    {
      id: 'anthropic/claude-sonnet-5',
      label: 'Claude Sonnet',
      description: 'Balanced Claude option through OpenRouter.',
    },
    {
      id: 'google/gemini-3.5-flash',
      label: 'Gemini Flash',
      description: 'Fast Gemini option through OpenRouter.',
    },
  ],
  together: [
    {
      id: 'MiniMaxAI/MiniMax-M3',
      label: 'MiniMax M3',
      description: "Together's current docs default.",
    },
    {
      id: 'meta-llama/Llama-4-Maverick-17B-128E-Instruct-FP8',
      label: 'Llama 4 Maverick',
      description: 'Large open model hosted by Together.',
    },
    {
      id: 'openai/gpt-oss-20b',
      label: 'GPT-OSS 20B',
      description: 'Smaller open-weight model on Together.',
    },
  ],
};

export interface PromptPreset {
  id: PromptPresetId;
  label: string;
  description: string;
  /** Added to every chat request; empty for `custom`, which uses the chat's own instruction. */
  instruction: string;
}

/** In display order; the first is the fallback wherever an instruction is missing. */
export const promptPresets: readonly PromptPreset[] = [
  {
    id: 'gentleReflection',
    label: 'Gentle reflection',
    description: 'A calm default for everyday journaling.',
    instruction:
      "Reply like a thoughtful journaling companion. Be warm, specific when context supports it, and leave room for the user's own interpretation.",
  },
  {
    id: 'lifePatterns',
    label: 'Patterns and tendencies',
    description: 'Good for noticing repeated themes without over-reading them.',
    instruction:
      'Help the user notice possible patterns, tendencies, repeated needs, and changes over time. Phrase insights as possibilities, not conclusions.',
  },
  {
    id: 'weeklyReview',
    label: 'Weekly review',
    description: 'Useful for asking what the past week may be showing.',
    instruction:
      'Focus on the past week when context is available. Offer a few possible themes, moments worth revisiting, and gentle questions.',
  },
  {
    id: 'openConversation',
    label: 'Open conversation',
    description: 'More like talking directly, with less structure.',
    instruction:
      'Answer naturally and conversationally. You can reflect, ask a gentle follow-up, or help the user think something through without forcing a framework.',
  },
  {
    id: 'custom',
    label: 'Custom',
    description: 'Use the instruction written below.',
    instruction: '',
  },
];

export const promptPresetIds: readonly PromptPresetId[] = promptPresets.map((preset) => preset.id);

export interface AiFeature {
  id: HelperId;
  label: string;
  shortLabel: string;
  description: string;
}

/** The helpers that can be switched on, in display order. */
export const aiFeatures: readonly AiFeature[] = [
  {
    id: 'nudges',
    label: 'Reflection Nudges',
    shortLabel: 'Nudges',
    description: 'A small prompt before you write.',
  },
];

/** How the request history names the feature that sent a request. */
export const featureLabels: Readonly<Record<AiFeatureId, string>> = {
  chat: 'AI Chat',
  nudges: 'Reflection Nudges',
};

const nudgePrivacyTexts: Readonly<Record<NudgeScope, Readonly<Record<ProviderKind, string>>>> = {
  themes: {
    cloud:
      'No journal text is sent for cloud themes-only nudges. Quenby sends only the nudge instruction, and the cloud provider answers with a broad starting point.',
    local:
      'Recent approved entries may be used locally for broad themes. No cloud provider receives this text.',
  },
  excerpts: {
    cloud:
      'Only the current draft excerpt you approve is sent. Private entries and entries excluded from AI stay out.',
    local:
      'The current draft excerpt can be used locally so Tamsel can reference something you actually wrote. Nothing leaves this device.',
  },
};

/** What nudges with this scope and provider kind send. */
export function nudgePrivacyText(scope: NudgeScope, provider: ProviderKind): string {
  return nudgePrivacyTexts[scope][provider];
}
