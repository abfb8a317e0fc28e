import { aiFeatures, useAiPrefs, type CloudProviderProfile, type ProviderKind } from '../../ai';
import { HelperRow } from '../settings/helpers';
import { useSentence } from '../../ui';
import { welcomeStrings } from './strings';

/** Step 8: every helper, off until switched on; changes are stored at once. */
export function HelpersStep({ readyCloud }: { readyCloud: readonly CloudProviderProfile[] }) {
  const prefs = useAiPrefs();
  const { helpers: helpersStepTexts } = welcomeStrings.useTable();
  const choose = (id: (typeof aiFeatures)[number]['id'], kind: ProviderKind) => {
    prefs.setHelperProvider(id, kind);
    // Cloud goes to the first provider that has its key, not merely the first one listed.
    const first = readyCloud[0];
    if (kind === 'cloud' && first) prefs.setHelperProviderId(id, first.id);
  };
  return (
    <section className="q-welcome-step" aria-labelledby="welcome-heading">
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {helpersStepTexts.heading}
      </h1>
      <p className="q-welcome-step__text">{helpersStepTexts.text}</p>
      <div className="q-welcome-helpers">
        {aiFeatures.map((feature) => (
          <HelperRow
            key={feature.id}
            helperId={feature.id}
            label={feature.label}
            description={feature.description}
            settings={prefs.prefs.helpers[feature.id]}
            cloudReady={readyCloud.length > 0}
            localProfiles={prefs.prefs.localProviders}
            cloudProfiles={readyCloud}
            onEnabledChange={(enabled) => prefs.setHelperEnabled(feature.id, enabled)}
            onProviderChange={(kind) => choose(feature.id, kind)}
            onScopeChange={(scope) => prefs.setHelperScope(feature.id, scope)}
            onTriggerChange={(trigger) => prefs.setHelperTrigger(feature.id, trigger)}
          />
        ))}
      </div>
      <p className="q-welcome-step__small">{helpersStepTexts.footer}</p>
    </section>
  );
}

/** Step 9: which helpers are on, and where they run. */
export function HelpersSummary() {
  const { prefs } = useAiPrefs();
  const { summary: summaryTexts } = welcomeStrings.useTable();
  const say = useSentence();
  const on = aiFeatures.filter((feature) => prefs.helpers[feature.id].enabled);
  const off = aiFeatures.filter((feature) => !prefs.helpers[feature.id].enabled);
  return (
    <section className="q-welcome-step" aria-labelledby="welcome-heading">
      <h1 id="welcome-heading" className="q-display q-welcome-step__title">
        {summaryTexts.heading}
      </h1>
      <p className="q-welcome-step__text">{summaryTexts.text}</p>
      <div className="q-welcome-summary">
        {on.length > 0 && (
          <div className="q-welcome-summary__group">
            <h2 className="q-welcome-summary__title">{summaryTexts.on}</h2>
            <ul className="q-welcome-summary__list">
              {on.map((feature) => (
                <li key={feature.id} className="q-welcome-summary__item is-on">
                  {say(feature.label).text}
                  {' · '}
                  {prefs.helpers[feature.id].provider === 'cloud'
                    ? summaryTexts.cloud
                    : summaryTexts.local}
                </li>
              ))}
            </ul>
          </div>
        )}
        {off.length > 0 && (
          <div className="q-welcome-summary__group">
            <h2 className="q-welcome-summary__title">{summaryTexts.off}</h2>
            <ul className="q-welcome-summary__list">
              {off.map((feature) => (
                <li key={feature.id} className="q-welcome-summary__item">
                  {say(feature.label).text}
                </li>
              ))}
            </ul>
          </div>
        )}
      </div>
      <p className="q-welcome-step__italic">{summaryTexts.line}</p>
    </section>
  );
}
