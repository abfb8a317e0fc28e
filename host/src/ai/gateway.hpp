#pragma once
// The AI request gateway: builds each provider's wire request, sends it and reads the answer.

#include <nlohmann/json.hpp>
#include <string>

#include "ai/ai_request.hpp"
#include "ai/http_client.hpp"
#include "ai/provider_endpoints.hpp"
#include "ai/provider_replies.hpp"
#include "core/result.hpp"
#include "platform/credential_store.hpp"

namespace quenby::ai {

inline constexpr std::string_view kDefaultOllamaModel = "llama3";

// The approved request's answer text, or one sentence for the user. Reads the cloud key from
// the credential store; the key never appears in what comes back.
Result<std::string> run_provider_request(const ApprovedAiRequest& request,
                                         platform::CredentialStore& credentials,
                                         const ProviderEndpoints& endpoints);

// POSTs `body` as JSON with `headers` (in order) and returns the reply's JSON value.
Result<nlohmann::json> post_json_with_headers(HttpClient& client, const std::string& url,
                                              const HttpHeaders& headers,
                                              const nlohmann::ordered_json& body,
                                              const RequestTarget& target);

}  // namespace quenby::ai
