import { Check, CircleHelp, Download, ExternalLink, RefreshCw } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { OllamaStatus } from '../../../ai';
import { fillPlaceholders, Sentence, Tooltip, useLanguage } from '../../../ui';
import { downloadRow, elapsedText } from './local-models';
import { providerStrings } from './strings';

export interface DownloadState {
  /** When the running download started (ms), or null. */
  startedAt: number | null;
  message: string;
  error: string;
}

interface OllamaSetupPanelProps {
  model: string;
  status: OllamaStatus | null;
  checking: boolean;
  download: DownloadState;
  installError: string;
  onInstall(): void;
  onCheck(): void;
  onDownload(): void;
}

const stages = ['checking', 'downloading', 'verifying'] as const;

/** Ticks once a second while a download runs, from "0:00 elapsed". */
function Elapsed({ since }: { since: number }) {
  const { language } = useLanguage();
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(Date.now()), 1000);
    return () => window.clearInterval(timer);
  }, []);
  return <span className="q-ollama__elapsed">{elapsedText(now - since, language)}</span>;
}

/** Inside the local form: is Ollama there, which models it has, and downloading one. */
export function OllamaSetupPanel({
  model,
  status,
  checking,
  download,
  installError,
  onInstall,
  onCheck,
  onDownload,
}: OllamaSetupPanelProps) {
  const { language } = useLanguage();
  const texts = providerStrings.useTable();
  const downloading = download.startedAt !== null;
  const row = downloadRow(model, status, downloading, language);
  const downloadingName = fillPlaceholders(texts.downloadingModel, { model });
  // The check's own sentence comes in English from the model service's answer.
  const statusText = checking ? (
    texts.checkingOllama
  ) : status ? (
    <Sentence text={status.message} />
  ) : (
    texts.checkPrompt
  );
  return (
    <section className="q-ollama" aria-label={texts.ollamaSetup}>
      <header className="q-ollama__header">
        <h4 className="q-ollama__title">{texts.ollamaSetup}</h4>
        <Tooltip content={<span className="q-providers__tip">{texts.ollamaSetupNote}</span>}>
          <button type="button" className="q-ollama__mark" aria-label={texts.ollamaSetupNote}>
            <CircleHelp size={14} aria-hidden="true" />
          </button>
        </Tooltip>
      </header>
      <p
        className={`q-ollama__status${!checking && status?.reachable ? ' is-ready' : ''}`}
        role="status"
      >
        {statusText}
      </p>
      <div className="q-ollama__buttons">
        <button type="button" className="q-button q-button--quiet" onClick={onInstall}>
          <ExternalLink size={14} aria-hidden="true" />
          {texts.install}
        </button>
        <button
          type="button"
          className="q-button q-button--quiet"
          disabled={checking}
          onClick={onCheck}
        >
          <RefreshCw size={14} aria-hidden="true" className={checking ? 'q-spin' : undefined} />
          {texts.check}
        </button>
      </div>
      {installError && (
        <p className="q-providers__error">
          <Sentence text={installError} />
        </p>
      )}
      <div className="q-ollama__guide">
        <p className="q-ollama__guide-title">{texts.newTitle}</p>
        <p>{texts.newText}</p>
        <p>{texts.haveText}</p>
      </div>
      <div className="q-ollama__download">
        <p>{row.text}</p>
        <button
          type="button"
          className="q-button q-button--quiet"
          disabled={!row.enabled}
          onClick={onDownload}
        >
          <Download size={14} aria-hidden="true" />
          {row.button}
        </button>
      </div>
      {(downloading || download.message || download.error) && (
        <div className="q-ollama__progress">
          {downloading && (
            <>
              <div className="q-ollama__progress-head">
                <span>{downloadingName}</span>
                <Elapsed since={download.startedAt!} />
              </div>
              <div className="q-ollama__bar" role="progressbar" aria-label={downloadingName}>
                <span />
              </div>
              <ol className="q-ollama__stages">
                {stages.map((stage, index) => (
                  <li
                    key={stage}
                    className={`q-ollama__stage is-${index === 0 ? 'done' : index === 1 ? 'active' : 'pending'}`}
                  >
                    {index === 0 && <Check size={12} aria-hidden="true" />}
                    {texts.stages[stage]}
                  </li>
                ))}
              </ol>
            </>
          )}
          {download.error ? (
            <p className="q-providers__error">
              <Sentence text={download.error} />
            </p>
          ) : (
            download.message && (
              <p className="q-ollama__message">
                <Sentence text={download.message} />
              </p>
            )
          )}
        </div>
      )}
    </section>
  );
}
