import { defineStrings } from '../../ui';

export const glossaryStrings = defineStrings(
  'glossary',
  {
    local: {
      title: 'Local AI',
      text: "The AI runs on your own computer. Nothing you write leaves the device. It's private, but usually slower than a cloud model.",
    },
    cloud: {
      title: 'Cloud AI',
      text: "The AI runs on a company's servers (like OpenAI or Anthropic). Only the text you approve is sent there. Faster and often smarter, but the text briefly leaves your device.",
    },
    key: {
      title: 'API key',
      text: 'A long password from your AI provider that lets Quenby use your account. It stays on this device — Quenby never uploads it anywhere else.',
    },
    vault: {
      title: 'Your Vault',
      text: 'The private space where your entries live. AI never reads from it while you write. Only text you explicitly approve is ever used.',
    },
    moreAbout: 'More about {title}',
    moreAboutAll: 'More about these terms',
  },
  {
    local: {
      title: 'IA local',
      text: 'La IA se ejecuta en tu propio ordenador. Nada de lo que escribes sale del dispositivo. Es privada, pero suele ser más lenta que un modelo en la nube.',
    },
    cloud: {
      title: 'IA en la nube',
      text: 'La IA se ejecuta en los servidores de una empresa (como OpenAI o Anthropic). Solo se envía allí el texto que apruebas. Más rápida y a menudo más capaz, pero el texto sale un momento de tu dispositivo.',
    },
    key: {
      title: 'Clave de API',
      text: 'Una contraseña larga de tu proveedor de IA que permite a Quenby usar tu cuenta. Se queda en este dispositivo: Quenby nunca la sube a ningún otro sitio.',
    },
    vault: {
      title: 'Tu bóveda',
      text: 'El espacio privado donde viven tus entradas. La IA nunca lee de él mientras escribes. Solo se usa el texto que apruebas de forma explícita.',
    },
    moreAbout: 'Más sobre {title}',
    moreAboutAll: 'Más sobre estos términos',
  },
);
