import { aiFeatures, useAiPrefs, type CloudProviderProfile, type HelperId } from '../../../ai';
import { Sentence, useLanguage } from '../../../ui';
import { useSettingsDraft } from '../draft';
import { HelperRow, helpersSummary } from '../helpers';
import { ChatCard } from './ChatCard';
import './ai-helpers.css';

interface HelpersTabProps {
  /** The cloud profiles with a saved key, asked once the page opened. */
  readyCloud: readonly CloudProviderProfile[];
  /** The key store's last failure while asking, shown so a missing profile has a reason. */
  keyFailure: string | null;
}

/** What Tamsel may do on his own, and the chat defaults: all in the page's draft. */
export function HelpersTab({ readyCloud, keyFailure }: HelpersTabProps) {
  const { prefs } = useAiPrefs();
  const draft = useSettingsDraft();
  const { language } = useLanguage();
  const chooseKind = (id: HelperId, kind: 'local' | 'cloud') => {
    draft.setHelperProvider(id, kind);
    // Cloud goes to the first profile that can be used now, not merely the first one listed.
    const firstReady = readyCloud[0];
    if (kind === 'cloud' && firstReady) draft.setHelperProviderId(id, firstReady.id);
  };
  return (
    <div className="q-ai-helpers">
      <p className="q-ai-helpers__summary">{helpersSummary(draft.draftHelpers, language)}</p>
      <ChatCard />
      {aiFeatures.map((feature) => {
        const settings = draft.draftHelpers[feature.id];
        if (!settings) return null;
        return (
          <HelperRow
            key={feature.id}
            helperId={feature.id}
            label={feature.label}
            description={feature.description}
            settings={settings}
            cloudReady={readyCloud.length > 0}
            localProfiles={prefs.localProviders}
            cloudProfiles={readyCloud}
            onEnabledChange={(enabled) => draft.setHelperEnabled(feature.id, enabled)}
            onProviderChange={(kind) => chooseKind(feature.id, kind)}
            onProviderIdChange={(id) => draft.setHelperProviderId(feature.id, id)}
            onScopeChange={(scope) => draft.setHelperScope(feature.id, scope)}
            onTriggerChange={(trigger) => draft.setHelperTrigger(feature.id, trigger)}
          />
        );
      })}
      {keyFailure && (
        <p className="q-ai-helpers__failure" role="status">
          <Sentence text={keyFailure} />
        </p>
      )}
    </div>
  );
}
