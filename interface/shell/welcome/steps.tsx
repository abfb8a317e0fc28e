import {
  Cloud,
  Compass,
  FileText,
  Hourglass,
  Laptop,
  MessageCircle,
  PenLine,
  PowerOff,
  Shuffle,
  Sparkles,
  type LucideIcon,
} from 'lucide-react';
import { useEffect, useState, type MutableRefObject } from 'react';
import { GlossaryPopover, type CloudProviderProfile } from '../../ai';
import { useLanguage } from '../../ui';
import { glossaryButtonName, type GlossaryTopic } from '../../ai/glossary';
import { HelpersStep, HelpersSummary } from './HelpersStep';
import { NameBox, useWorkspaceName } from './NameBox';
import { welcomeStrings } from './strings';
import { aiWayOrder, offerCards, pathCards, type AiWay } from './welcome-texts';

interface WelcomeCard {
  title: string;
  body: string;
}

interface WelcomeStepProps {
  step: number;
  /** Where the name step leaves its save for Continue. */
  saveNameRef: MutableRefObject<(() => void) | null>;
  /** Enter in the name box: save and move on. */
  onNameEnter(): void;
  /** The cloud providers whose key is in the key store. */
  readyCloud: readonly CloudProviderProfile[];
}

export function WelcomeStep({ step, saveNameRef, onNameEnter, readyCloud }: WelcomeStepProps) {
  const { offer } = welcomeStrings.useTable();
  switch (step) {
    case 1:
      return <IntroStep />;
    case 2:
      return (
        <CardsStep
          heading={offer.heading}
          cards={offerCards.map((id) => offer.cards[id])}
          icons={offerIcons}
        />
      );
    case 3:
      return <NameStep saveNameRef={saveNameRef} onEnter={onNameEnter} />;
    case 4:
      return <WaitingStep />;
    case 5:
      return <WaysStep />;
    case 6:
      return <TamselStep />;
    case 7:
      return <PathsStep />;
    case 8:
      return <HelpersStep readyCloud={readyCloud} />;
    default:
      return <HelpersSummary />;
  }
}

function IntroStep() {
  const { intro: introTexts } = welcomeStrings.useTable();
  return (
    <section className="q-welcome-step q-welcome-step--center" aria-labelledby="welcome-heading">
      <svg
        className="q-welcome-line"
        width="220"
        height="60"
        viewBox="0 0 220 60"
        fill="none"
        aria-hidden="true"
      >
        <path
          d="M8 40 C 50 10, 100 60, 150 30 S 210 20, 214 34"
          pathLength={1}
          stroke="currentColor"
          strokeWidth={1.5}
          strokeLinecap="round"
          opacity={0.7}
        />
      </svg>
      <h1
        id="welcome-heading"
        className="q-display q-welcome-step__title q-welcome-step__title--big"
      >
        {introTexts.heading}
      </h1>
      <p className="q-welcome-step__italic">{introTexts.line}</p>
      <p className="q-welcome-step__small">{introTexts.small}</p>
    </section>
  );
}

const offerIcons: readonly LucideIcon[] = [PenLine, Hourglass, Sparkles];
const pathIcons: readonly LucideIcon[] = [MessageCircle, FileText, Compass];

function Cards({ cards, icons }: { cards: readonly WelcomeCard[]; icons: readonly LucideIcon[] }) {
  return (
    <ul className="q-welcome-cards">
      {cards.map((card, index) => {
        const Icon = icons[index] ?? Sparkles;
        return (
          <li
            key={card.title}
            className="q-welcome-card"
            style={{ animationDelay: `${index * 90}ms` }}
          >
            <span className="q-welcome-card__icon" aria-hidden="true">
              <Icon size={18} strokeWidth={1.75} />
            </span>
            <span className="q-welcome-card__text">
              <span className="q-welcome-card__title">{card.title}</span>
              <span className="q-welcome-card__body">{card.body}</span>
            </span>
          </li>
        );
      })}
    </ul>
  );
}

function CardsStep({
  heading,
  cards,
  icons,
}: {
  heading: string;
  cards: readonly WelcomeCard[];
  icons: readonly LucideIcon[];
}) {
  return (
    <section className="q-welcome-step" aria-labelledby="welcome-heading">
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {heading}
      </h1>
      <Cards cards={cards} icons={icons} />
    </section>
  );
}

function NameStep({
  saveNameRef,
  onEnter,
}: {
  saveNameRef: MutableRefObject<(() => void) | null>;
  onEnter(): void;
}) {
  const { name: nameStepTexts } = welcomeStrings.useTable();
  const name = useWorkspaceName();
  const { save } = name;
  useEffect(() => {
    saveNameRef.current = save;
    return () => {
      saveNameRef.current = null;
    };
  }, [saveNameRef, save]);
  return (
    <section className="q-welcome-step" aria-labelledby="welcome-heading">
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {nameStepTexts.heading}
      </h1>
      <p className="q-welcome-step__text">{nameStepTexts.text}</p>
      <div className="q-welcome-panel">
        <h2 className="q-welcome-panel__title">{nameStepTexts.cardTitle}</h2>
        <p className="q-welcome-panel__text">{nameStepTexts.cardText}</p>
        <NameBox name={name} onEnter={onEnter} />
      </div>
    </section>
  );
}

function WaitingStep() {
  const { waiting: waitingTexts } = welcomeStrings.useTable();
  const [on, setOn] = useState(false);
  return (
    <section className="q-welcome-step" aria-labelledby="welcome-heading">
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {waitingTexts.heading}
        <span className="q-welcome-step__title-second">{waitingTexts.second}</span>
      </h1>
      <p className="q-welcome-step__text">{waitingTexts.text}</p>
      <div className="q-welcome-panel q-welcome-preview">
        <div className="q-welcome-preview__head">
          <span className="q-welcome-preview__label">{waitingTexts.preview}</span>
          <div className="q-welcome-toggle" role="group" aria-label={waitingTexts.preview}>
            {[false, true].map((value) => (
              <button
                key={String(value)}
                type="button"
                className={`q-welcome-toggle__button${on === value ? ' is-pressed' : ''}`}
                aria-pressed={on === value}
                onClick={() => setOn(value)}
              >
                {value ? waitingTexts.on : waitingTexts.off}
              </button>
            ))}
          </div>
        </div>
        <blockquote key={String(on)} className="q-welcome-preview__quote">
          &quot;{on ? waitingTexts.quoteOn : waitingTexts.quoteOff}&quot;
        </blockquote>
      </div>
      <p className="q-welcome-step__small">{waitingTexts.footer}</p>
    </section>
  );
}

const wayIcons: Readonly<Record<AiWay, LucideIcon>> = {
  off: PowerOff,
  local: Laptop,
  cloud: Cloud,
  ask: Shuffle,
};

const glossaryTopics: readonly GlossaryTopic[] = ['local', 'cloud', 'key', 'vault'];

function WaysStep() {
  const { ways: waysTexts } = welcomeStrings.useTable();
  const { language } = useLanguage();
  const [way, setWay] = useState<AiWay>('off');
  const shown = waysTexts[way];
  const Icon = wayIcons[way];
  return (
    <section className="q-welcome-step" aria-labelledby="welcome-heading">
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {waysTexts.heading}
      </h1>
      <p className="q-welcome-step__text">{waysTexts.text}</p>
      <p className="q-welcome-step__small">{waysTexts.small}</p>
      <div className="q-welcome-panel q-welcome-ways">
        <div className="q-welcome-ways__head">
          <h2 className="q-welcome-panel__title">{waysTexts.boxTitle}</h2>
          <span className="q-welcome-ways__badge">{waysTexts.badge}</span>
        </div>
        <div key={way} className="q-welcome-ways__shown" aria-live="polite">
          <span className="q-welcome-ways__icon" aria-hidden="true">
            <Icon size={20} strokeWidth={1.75} />
          </span>
          <div>
            <p className="q-welcome-ways__title">{shown.title}</p>
            <p className="q-welcome-ways__short">{shown.short}</p>
            <p className="q-welcome-ways__detail">{shown.detail}</p>
            <p className="q-welcome-ways__note">{shown.note}</p>
          </div>
        </div>
        <div className="q-welcome-ways__tiles">
          {aiWayOrder.map((id) => (
            <button
              key={id}
              type="button"
              className={`q-welcome-ways__tile${id === way ? ' is-pressed' : ''}`}
              aria-pressed={id === way}
              onClick={() => setWay(id)}
            >
              <span className="q-welcome-ways__tile-title">{waysTexts[id].title}</span>
              <span className="q-welcome-ways__tile-note">{waysTexts[id].note}</span>
            </button>
          ))}
        </div>
      </div>
      <div className="q-welcome-ways__glossary">
        <GlossaryPopover
          topics={glossaryTopics}
          label={glossaryButtonName(glossaryTopics, language)}
        />
      </div>
    </section>
  );
}

function TamselStep() {
  const { tamsel: tamselTexts } = welcomeStrings.useTable();
  return (
    <section className="q-welcome-step q-welcome-step--center" aria-labelledby="welcome-heading">
      <div className="q-welcome-tamsel">
        <img
          className="q-welcome-tamsel__picture"
          src="/tamsel.png"
          alt={tamselTexts.alt}
          draggable={false}
        />
        <span className="q-welcome-tamsel__shadow" aria-hidden="true" />
      </div>
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {tamselTexts.heading}
      </h1>
      <p className="q-welcome-step__text">{tamselTexts.text}</p>
      <p className="q-welcome-step__italic">{tamselTexts.line}</p>
    </section>
  );
}

function PathsStep() {
  const { paths: pathsTexts } = welcomeStrings.useTable();
  return (
    <section className="q-welcome-step" aria-labelledby="welcome-heading">
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {pathsTexts.heading}
      </h1>
      <p className="q-welcome-step__text">{pathsTexts.text}</p>
      <Cards cards={pathCards.map((id) => pathsTexts.cards[id])} icons={pathIcons} />
      <p className="q-welcome-step__italic">{pathsTexts.line}</p>
    </section>
  );
}
