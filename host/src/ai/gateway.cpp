/*
 * Sends an approved chat request to a local Ollama service or to one of eight cloud vendors and
 * returns the answer text. run_provider_request makes one HTTP client per request and branches on
 * the profile variant. The cloud path loads the saved key, picks the model and base URL, and
 * dispatches to a vendor-specific body builder. Every vendor call goes through
 * post_json_with_headers, which maps transport outcomes, non-2xx statuses and unparseable bodies
 * to user-facing sentences. An answer missing its text becomes the unreadable-answer sentence, and
 * cloud error messages are scrubbed of the key before they are returned.
 */
#include "ai/gateway.hpp"

#include "secrets/provider_keys.hpp"

namespace quenby::ai {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kCouldNotPrepare = "Quenby could not prepare the provider request.";
constexpr std::string_view kMissingKey =
    "This cloud profile is missing its saved API key. Update it in Settings first.";

struct VendorInfo {
  std::string_view label;
  std::string_view path;  // empty for Google, whose path carries the model
  std::string_view default_model;
};

// Gives each vendor its display label, its request path and the model used when the profile names
// none. OpenAI, Anthropic and Google build their own paths, so the path here is read only by
// run_openai_compatible_cloud.
VendorInfo vendor_info(CloudVendor vendor) {
  switch (vendor) {
    case CloudVendor::openai:
      return {"OpenAI", "/v1/responses", "gpt-5.4-mini"};
    case CloudVendor::anthropic:
      return {"Anthropic", "/v1/messages", "claude-haiku-4-5-20251001"};
    case CloudVendor::google:
      return {"Google", "", "gemini-2.5-flash"};
    case CloudVendor::groq:
      return {"Groq", "/openai/v1/chat/completions", "llama-3.1-8b-instant"};
    case CloudVendor::deepinfra:
      return {"DeepInfra", "/v1/openai/chat/completions", "deepseek-ai/DeepSeek-V3"};
    case CloudVendor::mistral:
      return {"Mistral", "/v1/chat/completions", "mistral-small-latest"};
    case CloudVendor::openrouter:
      return {"OpenRouter", "/api/v1/chat/completions", "openai/gpt-5.2"};
    case CloudVendor::together:
      return {"Together AI", "/v1/chat/completions", "MiniMaxAI/MiniMax-M3"};
  }
  return {};
}

// Returns a reference into endpoints, so the base stays valid only as long as the endpoints
// object.
const std::string& vendor_base(const ProviderEndpoints& endpoints, CloudVendor vendor) {
  switch (vendor) {
    case CloudVendor::openai:
      return endpoints.openai;
    case CloudVendor::anthropic:
      return endpoints.anthropic;
    case CloudVendor::google:
      return endpoints.google;
    case CloudVendor::groq:
      return endpoints.groq;
    case CloudVendor::deepinfra:
      return endpoints.deepinfra;
    case CloudVendor::mistral:
      return endpoints.mistral;
    case CloudVendor::openrouter:
      return endpoints.openrouter;
    case CloudVendor::together:
      return endpoints.together;
  }
  return endpoints.openai;
}

std::string model_or(const std::optional<std::string>& model, std::string_view fallback) {
  // An empty model string counts as unset, so "" and an absent model both select the fallback.
  if (!model || model->empty()) return std::string(fallback);
  return *model;
}

// A model name as one path segment, encoded as a URL component encoder does: everything but
// letters, digits and - _ . ! ~ * ' ( ) is percent-encoded, the slash included, so a model name
// can never add segments to the path.
std::string path_segment_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kKept = "-_.!~*'()";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Classifies by byte value, so every byte of a non-ASCII name is encoded. For example, "a/b c"
    // becomes "a%2Fb%20c": 0x2F gives '2' and 'F' from its high and low four bits, and 0x20 gives
    // "20".
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      kKept.find(ch) != std::string_view::npos;
    if (kept) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

Json two_messages(const ChatMessages& messages) {
  return Json::array({Json{{"role", "system"}, {"content", messages.system}},
                      Json{{"role", "user"}, {"content", messages.user}}});
}

Result<std::string> answer_or_unreadable(std::optional<std::string> text,
                                         const RequestTarget& target) {
  // A reply that parsed as JSON but holds no answer text is reported the same way as an
  // unparseable one.
  if (!text) return fail(unreadable_answer_message(target));
  return std::move(*text);
}

Result<std::string> run_ollama(HttpClient& client, const LocalProfile& profile,
                               const ChatMessages& messages, const ProviderEndpoints& endpoints) {
  const RequestTarget target{"Ollama", false};
  // Whoever holds the service's port first would receive the journal text: only the user's own
  // program, or one a system account runs (as a packaged service does), may.
  client.set_peer_check([&endpoints](const platform::ConnectionEnds& ends) {
    // With no owner lookup configured, every peer is accepted; otherwise only a peer owned by
    // another user is refused.
    return !endpoints.local_service_owner ||
           endpoints.local_service_owner(ends) != platform::ServiceOwner::other_user;
  });
  Json body;
  body["model"] = model_or(profile.model, kDefaultOllamaModel);
  // Streaming is off, so the whole answer comes back in one JSON reply for read_ollama_text.
  body["stream"] = false;
  body["messages"] = two_messages(messages);
  const auto reply =
      QUENBY_TRY(post_json_with_headers(client, endpoints.ollama + "/api/chat", {}, body, target));
  return answer_or_unreadable(read_ollama_text(reply), target);
}

Result<std::string> run_openai(HttpClient& client, const std::string& base,
                               const std::string& model, const std::string& key,
                               const ChatMessages& messages) {
  const RequestTarget target{"OpenAI", true};
  Json body;
  body["model"] = model;
  body["instructions"] = messages.system;
  body["input"] = messages.user;
  body["store"] = false;
  const auto reply = QUENBY_TRY(post_json_with_headers(
      client, base + "/v1/responses", {{"authorization", "Bearer " + key}}, body, target));
  return answer_or_unreadable(read_openai_text(reply), target);
}

Result<std::string> run_anthropic(HttpClient& client, const std::string& base,
                                  const std::string& model, const std::string& key,
                                  const ChatMessages& messages) {
  const RequestTarget target{"Anthropic", true};
  Json body;
  body["model"] = model;
  body["max_tokens"] = 800;
  body["system"] = messages.system;
  body["messages"] = Json::array({Json{{"role", "user"}, {"content", messages.user}}});
  const auto reply = QUENBY_TRY(post_json_with_headers(
      client, base + "/v1/messages", {{"anthropic-version", "2023-06-01"}, {"x-api-key", key}},
      body, target));
  return answer_or_unreadable(read_anthropic_text(reply), target);
}

Result<std::string> run_google(HttpClient& client, const std::string& base, std::string model,
                               const std::string& key, const ChatMessages& messages) {
  const RequestTarget target{"Google", true};
  while (model.starts_with("models/")) model.erase(0, 7);
  // "." and ".." are path steps, not names: they would move the request to another path.
  if (model == "." || model == "..") return fail(std::string(kCouldNotPrepare));
  Json body;
  // This body has no separate system field. The system and user text are joined with a blank line
  // into a single user part.
  body["contents"] = Json::array(
      {Json{{"role", "user"},
            {"parts", Json::array({Json{{"text", messages.system + "\n\n" + messages.user}}})}}});
  body["generationConfig"] = Json{{"temperature", 0.4}};
  // After every leading "models/" is stripped, "models/models/x y" is sent as the single segment
  // "x%20y"; ':' and '/' inside a name are encoded too.
  const std::string url = base + "/v1beta/models/" + path_segment_text(model) + ":generateContent";
  const auto reply =
      QUENBY_TRY(post_json_with_headers(client, url, {{"x-goog-api-key", key}}, body, target));
  return answer_or_unreadable(read_google_text(reply), target);
}

Result<std::string> run_openai_compatible_cloud(HttpClient& client, CloudVendor vendor,
                                                const std::string& base, const std::string& model,
                                                const std::string& key,
                                                const ChatMessages& messages) {
  const VendorInfo info = vendor_info(vendor);
  const RequestTarget target{std::string(info.label), true};
  Json body;
  body["model"] = model;
  body["temperature"] = 0.4;
  body["messages"] = two_messages(messages);
  HttpHeaders headers{{"authorization", "Bearer " + key}};
  // Only OpenRouter gets the extra title header; the other compatible vendors get only the bearer
  // key.
  if (vendor == CloudVendor::openrouter) headers.emplace_back("X-OpenRouter-Title", "Quenby");
  const auto reply = QUENBY_TRY(
      post_json_with_headers(client, base + std::string(info.path), headers, body, target));
  // These vendors' replies are read by read_openai_text, the same reader the OpenAI path uses.
  return answer_or_unreadable(read_openai_text(reply), target);
}

// A provider may quote what it was sent; the key must not reach the user even then.
void hide_key(std::string& sentence, const std::string& key) {
  // An empty key is skipped, because searching for an empty string matches at every position.
  if (key.empty()) return;
  for (auto at = sentence.find(key); at != std::string::npos; at = sentence.find(key, at)) {
    sentence.replace(at, key.size(), "[hidden]");
  }
}

Result<std::string> run_cloud(HttpClient& client, const CloudProfile& profile,
                              const ChatMessages& messages, platform::CredentialStore& credentials,
                              const ProviderEndpoints& endpoints) {
  // An absent saved key gets its own sentence, which points the user to Settings; failures from
  // the credential store itself are returned separately.
  auto saved = QUENBY_TRY(secrets::get_cloud_provider_secret(credentials, profile.id));
  if (!saved) return fail(std::string(kMissingKey));
  const std::string key = std::move(*saved);
  // A key with a line break would add lines of its own to the request.
  if (!is_safe_header_value(key)) return fail(std::string(kCouldNotPrepare));

  const std::string model = model_or(profile.model, vendor_info(profile.vendor).default_model);
  const std::string& base = vendor_base(endpoints, profile.vendor);
  // The switch runs inside a lambda so that every branch's result lands in one Result, which can
  // be scrubbed before it is returned. groq, deepinfra, mistral, openrouter and together share the
  // default branch.
  Result<std::string> answer = [&]() -> Result<std::string> {
    switch (profile.vendor) {
      case CloudVendor::openai:
        return run_openai(client, base, model, key, messages);
      case CloudVendor::anthropic:
        return run_anthropic(client, base, model, key, messages);
      case CloudVendor::google:
        return run_google(client, base, model, key, messages);
      default:
        return run_openai_compatible_cloud(client, profile.vendor, base, model, key, messages);
    }
  }();
  // Only failures are scrubbed; a successful answer is returned as the provider sent it.
  if (!answer) hide_key(answer.error().message, key);
  return answer;
}

}  // namespace

Result<nlohmann::json> post_json_with_headers(HttpClient& client, const std::string& url,
                                              const HttpHeaders& headers, const Json& body,
                                              const RequestTarget& target) {
  // The caller's headers are copied so content-type can be appended without changing them.
  HttpHeaders all = headers;
  all.emplace_back("content-type", "application/json");
  const HttpReply reply = client.post(url, all, body.dump());
  switch (reply.outcome) {
    case HttpReply::Outcome::no_reply:
      return fail(network_error_message(target));
    case HttpReply::Outcome::refused_peer:
      return fail(foreign_service_message(target));
    case HttpReply::Outcome::unreadable_body:
      return fail(unreadable_answer_message(target));
    case HttpReply::Outcome::complete:
      break;
  }
  // Any status outside 200 to 299 fails, and the reply body is passed along to shape the message.
  if (reply.status < 200 || reply.status > 299) {
    return fail(http_error_message(reply.status, target, reply.body));
  }
  // Parsing without exceptions yields a discarded value on malformed text, so a bad body becomes
  // the unreadable-answer sentence instead of throwing.
  auto value = nlohmann::json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return fail(unreadable_answer_message(target));
  return value;
}

Result<std::string> run_provider_request(const ApprovedAiRequest& request,
                                         platform::CredentialStore& credentials,
                                         const ProviderEndpoints& endpoints) {
  // If the client cannot be created, the request fails before any key is read.
  auto client = HttpClient::create(endpoints.provider_timeout, endpoints.ca_bundle_path);
  if (!client) return fail(std::string(kCouldNotPrepare));
  if (const auto* local = std::get_if<LocalProfile>(&request.provider)) {
    return run_ollama(*client, *local, request.messages, endpoints);
  }
  // The variant has only these two alternatives, so any profile that is not local is a cloud
  // profile.
  return run_cloud(*client, std::get<CloudProfile>(request.provider), request.messages, credentials,
                   endpoints);
}

}  // namespace quenby::ai
