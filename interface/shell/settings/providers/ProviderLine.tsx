import { Pencil, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';
import type { ConnectionTestResult } from '../../../ai';
import { Sentence, useLanguage } from '../../../ui';
import { checkedLine } from './provider-line';
import { providerStrings } from './strings';

interface ProviderLineProps {
  label: string;
  detail: ReactNode;
  result: ConnectionTestResult | undefined;
  testing: boolean;
  onTest(): void;
  onEdit(): void;
  onRemove(): void;
}

/** One saved provider: its label and detail, its last test, and Test / Edit / Remove. */
export function ProviderLine({
  label,
  detail,
  result,
  testing,
  onTest,
  onEdit,
  onRemove,
}: ProviderLineProps) {
  const { language } = useLanguage();
  const texts = providerStrings.useTable();
  return (
    <li className="q-provider-line">
      <div className="q-provider-line__text">
        <p className="q-provider-line__label">{label}</p>
        <p className="q-provider-line__detail">{detail}</p>
        {result && (
          <>
            <p className={`q-provider-line__result ${result.ok ? 'is-ok' : 'is-failed'}`}>
              <Sentence text={result.message} />
            </p>
            <p className="q-provider-line__checked">{checkedLine(result, language)}</p>
          </>
        )}
      </div>
      <div className="q-provider-line__actions">
        <button
          type="button"
          className="q-button q-button--quiet q-provider-line__test"
          disabled={testing}
          onClick={onTest}
        >
          {testing ? texts.testing : texts.test}
        </button>
        <button
          type="button"
          className="q-provider-line__icon"
          aria-label={texts.editProvider}
          title={texts.editProvider}
          onClick={onEdit}
        >
          <Pencil size={14} aria-hidden="true" />
        </button>
        <button
          type="button"
          className="q-provider-line__icon is-remove"
          aria-label={texts.removeProvider}
          title={texts.removeProvider}
          onClick={onRemove}
        >
          <Trash2 size={14} aria-hidden="true" />
        </button>
      </div>
    </li>
  );
}
