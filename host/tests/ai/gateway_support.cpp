/*
 * Builds the request arguments and fixture used by the gateway tests. The fixture points every
 * provider endpoint at its own fake server and stores a known key under the cloud profile's id.
 * Its helpers then ask the host for an approval token and wrap it in a complete request.
 */
#include "gateway_support.hpp"

#include "secrets/provider_keys.hpp"

namespace quenby::testing {

// Covers the local service as well as every cloud vendor, so no send can reach a real host.
void point_endpoints_at(ai::ProviderEndpoints& endpoints, const std::string& base) {
  for (std::string* url : {&endpoints.openai, &endpoints.anthropic, &endpoints.google,
                           &endpoints.groq, &endpoints.deepinfra, &endpoints.mistral,
                           &endpoints.openrouter, &endpoints.together, &endpoints.ollama}) {
    *url = base;
  }
}

// Every cloud profile shares kProfileId, so the key planted by the fixture is found for any
// vendor.
nlohmann::json cloud_profile(const std::string& vendor) {
  return {{"kind", "cloud"}, {"id", kProfileId}, {"label", "My " + vendor}, {"vendor", vendor}};
}

nlohmann::json local_profile() {
  return {{"kind", "local"}, {"id", "local-1"}, {"label", "Ollama"}};
}

// Small valid counts; the guard tests edit single entries to make them invalid.
nlohmann::json audit_record() {
  return {{"contextCount", 2},           {"excludedContextCount", 1},
          {"promptCharacterCount", 120}, {"approvedTextCharacterCount", 100},
          {"contextCharacterCount", 80}, {"estimatedTokenCount", 30},
          {"skippedForBudgetCount", 0},  {"truncatedContextCount", 0}};
}

GatewayTest::GatewayTest() {
  point_endpoints_at(host.endpoints, server.base_url());
  // Bounds a stuck test to 5 seconds; tests with silent replies lower this further.
  host.endpoints.provider_timeout = std::chrono::seconds(5);
  // The key is stored under the current service name; the legacy name is tested separately.
  host.credentials.put({std::string(secrets::kProviderKeyService), kProfileId}, kPlantedKey);
}

nlohmann::json GatewayTest::approved_request(const nlohmann::json& provider,
                                             const std::string& id) {
  // The token is bound to this request id, so the arguments returned must keep the same id.
  const auto token = host.run("quenby_create_ai_approval_token", {{"requestId", id}});
  EXPECT_EQ(token.status, ReplyStatus::ok);
  return {{"id", id},
          {"featureId", "chat"},
          {"approvedAt", "2026-01-02T03:04:05.678Z"},
          {"approvalToken", token.value},
          {"provider", provider},
          {"messages", {{"system", "You are Tamsel."}, {"user", "Hello."}}},
          {"audit", audit_record()}};
}

CommandReply GatewayTest::send(const nlohmann::json& provider) {
  // Every call uses the default id and gets a new token, so repeated sends never run into a
  // used-up token.
  return host.run("quenby_run_approved_ai_request", {{"request", approved_request(provider)}});
}

}  // namespace quenby::testing
