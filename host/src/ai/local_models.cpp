/*
 * Talks to the local model service with a new HttpClient for each call. check_ollama GETs the tag
 * list and turns every outcome into a status with a message. pull_ollama_model POSTs a download
 * request and turns the reply into the model name or a failure sentence. Both take their base URL,
 * timeout and CA bundle from the ProviderEndpoints passed in.
 */
#include "ai/local_models.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ai/http_client.hpp"
#include "ai/provider_replies.hpp"
#include "core/text.hpp"

namespace quenby::ai {
namespace {

constexpr std::string_view kNotReachable =
    "Ollama is not reachable yet. Open Ollama, then check again.";
constexpr std::string_view kCheckRefused = "Ollama answered, but it did not accept the check.";
constexpr std::string_view kNoModels = "Ollama is running. No models are installed yet.";
constexpr std::string_view kPullCouldNotReach =
    "Quenby could not reach Ollama. Open Ollama before downloading a model.";
constexpr std::string_view kPullUnreadable =
    "Ollama answered, but Quenby could not read the download result.";
constexpr std::string_view kPullFailedPrefix = "Ollama could not download that model. ";

// The names of a tag list, or nothing when the body is not one.
std::optional<std::vector<std::string>> tag_names(const std::string& body) {
  // Without exceptions, bad JSON parses to a discarded value, which is not an object, so the
  // result is nothing.
  const auto value = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return std::nullopt;
  const auto models = value.find("models");
  if (models == value.end() || !models->is_array()) return std::nullopt;
  std::vector<std::string> names;
  names.reserve(models->size());
  for (const auto& tag : *models) {
    // One malformed entry rejects the whole list instead of being skipped.
    if (!tag.is_object()) return std::nullopt;
    const auto name = tag.find("name");
    if (name == tag.end() || !name->is_string()) return std::nullopt;
    names.push_back(name->get<std::string>());
  }
  return names;
}

}  // namespace

Result<OllamaStatus> check_ollama(const ProviderEndpoints& endpoints) {
  auto client = HttpClient::create(endpoints.ollama_check_timeout, endpoints.ca_bundle_path);
  if (!client) return fail("Quenby could not prepare the Ollama check.");
  const HttpReply reply = client->get(endpoints.ollama + "/api/tags");

  OllamaStatus status;
  // Only no_reply counts as not reachable. Any other outcome with status 0 fails the range test
  // below.
  if (reply.outcome == HttpReply::Outcome::no_reply) {
    status.message = kNotReachable;
    return status;
  }
  if (reply.status < 200 || reply.status > 299) {
    status.message = kCheckRefused;
    return status;
  }
  status.reachable = true;
  std::optional<std::vector<std::string>> names;
  // A 2xx reply whose body did not arrive whole still counts as reachable and is reported as
  // having no models.
  if (reply.outcome == HttpReply::Outcome::complete) names = tag_names(reply.body);
  if (!names || names->empty()) {
    status.message = kNoModels;
    return status;
  }
  std::sort(names->begin(), names->end());  // std::string compares bytes as unsigned char
  // For example, three tags give "Ollama is running with 3 saved model(s)."
  status.message = "Ollama is running with " + std::to_string(names->size()) + " saved model(s).";
  status.models = std::move(*names);
  return status;
}

Result<PulledModel> pull_ollama_model(std::string_view model, const ProviderEndpoints& endpoints) {
  // Surrounding spaces are dropped, and the trimmed name is both sent and returned.
  const std::string name(trim(model));
  if (name.empty()) return fail("Choose a model before downloading.");
  auto client = HttpClient::create(endpoints.ollama_pull_timeout, endpoints.ca_bundle_path);
  if (!client) return fail("Quenby could not prepare the model download.");

  nlohmann::ordered_json body;
  body["name"] = name;
  body["stream"] = false;
  const HttpReply reply = client->post(endpoints.ollama + "/api/pull",
                                       {{"content-type", "application/json"}}, body.dump());
  switch (reply.outcome) {
    case HttpReply::Outcome::no_reply:
    case HttpReply::Outcome::refused_peer:
      return fail(std::string(kPullCouldNotReach));
    case HttpReply::Outcome::unreadable_body:
      return fail(std::string(kPullUnreadable));
    case HttpReply::Outcome::complete:
      break;
  }

  // A 2xx reply can still carry an "error" member, and a non-blank error string turns it into a
  // failure. A body that is not a JSON object counts as success.
  if (reply.status >= 200 && reply.status <= 299) {
    const auto value = nlohmann::json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
    if (value.is_object()) {
      if (const auto error = value.find("error"); error != value.end()) {
        if (auto text = read_text(*error)) return fail(std::string(kPullFailedPrefix) + *text);
      }
    }
    return PulledModel{name, "Model downloaded. You can test and save this local provider."};
  }
  // For a non-2xx reply, the provider-style message from the body is used when there is one;
  // otherwise a fixed hint is used.
  const std::string detail = read_provider_error_body(reply.body);
  if (!detail.empty()) return fail(std::string(kPullFailedPrefix) + detail);
  return fail(std::string(kPullFailedPrefix) + "Check the model name and try again.");
}

}  // namespace quenby::ai
