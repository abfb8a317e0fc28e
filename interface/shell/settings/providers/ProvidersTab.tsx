import { CloudSection } from './CloudSection';
import { LocalSection } from './LocalSection';
import { useTestResults } from './test-results';
import './providers.css';

/**
 * The Providers tab: local profiles served by Ollama and cloud profiles with their keys in the
 * key store. Every change here is saved at once.
 */
export function ProvidersTab() {
  const results = useTestResults();
  return (
    <div className="q-providers">
      <LocalSection results={results} />
      <CloudSection results={results} />
    </div>
  );
}
