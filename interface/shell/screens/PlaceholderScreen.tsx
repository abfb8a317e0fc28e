import { ScreenFrame } from '../frame/ScreenFrame';
import './screens.css';

interface PlaceholderScreenProps {
  eyebrow: string;
  title: string;
  text: string;
}

/** Holds a main screen's place until it is built: the frame, a heading and one quiet line. */
export function PlaceholderScreen({ eyebrow, title, text }: PlaceholderScreenProps) {
  return (
    <ScreenFrame>
      <section className="q-placeholder">
        <p className="q-eyebrow">{eyebrow}</p>
        <h1 className="q-display q-placeholder__title">{title}</h1>
        <p className="q-placeholder__text">{text}</p>
      </section>
    </ScreenFrame>
  );
}
