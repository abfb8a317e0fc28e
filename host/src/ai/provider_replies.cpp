/*
 * Pulls answer text out of each provider's parsed reply and builds the failure sentences shown to
 * the user. Each reader walks its format with find, which gives null for non-objects and absent
 * keys, and read_text, which keeps only strings that are not blank after trimming. Answers in
 * several parts are joined with newlines. The error sentences pick a fixed text by HTTP status and
 * add the provider's own message when read_provider_error_body finds one.
 */
#include "ai/provider_replies.hpp"

#include <vector>

#include "core/text.hpp"

namespace quenby::ai {
namespace {

// Puts a newline between parts, so {"a","b"} gives "a\nb". An empty list joins to "", which gives
// nothing.
std::optional<std::string> joined_if_any(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += parts[i];
  }
  if (trim(joined).empty()) return std::nullopt;
  return joined;
}

// Returns null for a non-object or a missing key, so callers can chain lookups without checking
// types first.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> read_member_text(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = find(object, key);
  return value == nullptr ? std::nullopt : read_text(*value);
}

std::optional<nlohmann::json> parse_json(std::string_view body) {
  auto value = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  // A discarded value means the parse failed. Valid JSON null is still returned as a value.
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> read_text(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  // get_ref reads the stored string without copying it before trimming.
  const std::string_view trimmed = trim(value.get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<std::string> read_openai_text(const nlohmann::json& reply) {
  // Tried in order: top-level output_text, then the content parts of the output items, then the
  // first chat choice's message content.
  if (auto text = read_member_text(reply, "output_text")) return text;

  if (const nlohmann::json* output = find(reply, "output");
      output != nullptr && output->is_array()) {
    std::vector<std::string> parts;
    for (const auto& item : *output) {
      const nlohmann::json* content = find(item, "content");
      if (content == nullptr || !content->is_array()) continue;
      for (const auto& element : *content) {
        // Within one content element, text is taken before refusal; an element with neither is
        // skipped.
        if (auto text = read_member_text(element, "text")) {
          parts.push_back(std::move(*text));
        } else if (auto refusal = read_member_text(element, "refusal")) {
          parts.push_back(std::move(*refusal));
        }
      }
    }
    // If the output items gave nothing but blanks, the reader falls through to the choices format.
    if (auto joined = joined_if_any(parts)) return joined;
  }

  if (const nlohmann::json* choices = find(reply, "choices");
      choices != nullptr && choices->is_array() && !choices->empty()) {
    // Only the first choice is read, even when there are several.
    if (const nlohmann::json* message = find(choices->front(), "message")) {
      return read_member_text(*message, "content");
    }
  }
  return std::nullopt;
}

std::optional<std::string> read_anthropic_text(const nlohmann::json& reply) {
  const nlohmann::json* content = find(reply, "content");
  if (content == nullptr || !content->is_array()) return std::nullopt;
  std::vector<std::string> parts;
  for (const auto& element : *content) {
    // Elements without a non-blank text string are skipped.
    if (auto text = read_member_text(element, "text")) parts.push_back(std::move(*text));
  }
  return joined_if_any(parts);
}

std::optional<std::string> read_google_text(const nlohmann::json& reply) {
  const nlohmann::json* candidates = find(reply, "candidates");
  if (candidates == nullptr || !candidates->is_array() || candidates->empty()) return std::nullopt;
  // Only the first candidate is read.
  const nlohmann::json* content = find(candidates->front(), "content");
  const nlohmann::json* parts_value = content == nullptr ? nullptr : find(*content, "parts");
  if (parts_value == nullptr || !parts_value->is_array()) return std::nullopt;
  std::vector<std::string> parts;
  for (const auto& part : *parts_value) {
    if (auto text = read_member_text(part, "text")) parts.push_back(std::move(*text));
  }
  return joined_if_any(parts);
}

std::optional<std::string> read_ollama_text(const nlohmann::json& reply) {
  // The chat-style message.content is tried first; if it is missing or blank, the top-level
  // response field is used.
  if (const nlohmann::json* message = find(reply, "message")) {
    if (auto content = read_member_text(*message, "content")) return content;
  }
  return read_member_text(reply, "response");
}

std::string unreadable_answer_message(const RequestTarget& target) {
  return target.label + " answered, but Quenby could not read the response.";
}

std::string foreign_service_message(const RequestTarget& target) {
  return "Quenby did not send this request: the " + target.label +
         " server on this computer is run by another user's account.";
}

std::string network_error_message(const RequestTarget& target) {
  // Local targets always get this fixed sentence, and the label is not used.
  if (!target.cloud) {
    return "Quenby could not reach Ollama. Make sure Ollama is open, the model is installed, and "
           "the local server is running.";
  }
  return target.label +
         " did not answer. Check your connection, saved key, model, and provider account, then try "
         "again.";
}

// Examples: 401 or 403 gives the rejected-key sentence, 503 gives "<label> is having trouble", and
// 302 or 418 gives the general rejection. A body such as {"error":{"message":"bad model"}} adds "
// Provider said: bad model".
std::string http_error_message(long status, const RequestTarget& target, std::string_view body) {
  std::string sentence;
  if (status == 400) {
    sentence =
        "The provider could not use this request. Check the selected model and provider setup.";
  } else if (status == 401 || status == 403) {
    sentence = "The provider rejected this key. Update the saved key in Settings and try again.";
  } else if (status == 404) {
    sentence =
        "The provider could not find that model or endpoint. Check the model name in Settings.";
  } else if (status == 429) {
    sentence = "The provider is rate limiting this account right now. You can try again later.";
  } else if (status >= 500 && status <= 599) {
    sentence = target.label + " is having trouble right now. You can try again later.";
  } else {
    sentence =
        "The provider rejected this request. Check the saved key, model, and provider settings.";
  }
  const std::string detail = read_provider_error_body(body);
  if (!detail.empty()) sentence += " Provider said: " + detail;
  return sentence;
}

std::string read_provider_error_body(std::string_view body) {
  const auto value = parse_json(body);
  if (!value) return {};
  // A nested error.message is tried first, then a top-level message. An error that is a plain
  // string is not read. A body that fails to parse, or has neither, gives empty.
  if (const nlohmann::json* error = find(*value, "error"); error != nullptr && error->is_object()) {
    if (auto message = read_member_text(*error, "message")) return *message;
  }
  if (auto message = read_member_text(*value, "message")) return *message;
  return {};
}

}  // namespace quenby::ai
