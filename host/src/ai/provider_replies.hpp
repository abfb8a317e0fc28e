#pragma once
// Turning provider replies into answer text, and provider failures into one sentence.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quenby::ai {

// Names the endpoint in failure sentences.
struct RequestTarget {
  std::string label;  // "OpenAI", "Ollama", ...
  bool cloud = true;
};

// A string that is not empty after trimming, trimmed; anything else gives nothing.
std::optional<std::string> read_text(const nlohmann::json& value);
// OpenAI's responses format and the chat-completions format.
std::optional<std::string> read_openai_text(const nlohmann::json& reply);
std::optional<std::string> read_anthropic_text(const nlohmann::json& reply);
std::optional<std::string> read_google_text(const nlohmann::json& reply);
std::optional<std::string> read_ollama_text(const nlohmann::json& reply);

// "<label> answered, but Quenby could not read the response."
std::string unreadable_answer_message(const RequestTarget& target);
std::string network_error_message(const RequestTarget& target);
// The local service on the other end is run by another person's account: nothing was sent.
std::string foreign_service_message(const RequestTarget& target);
std::string http_error_message(long status, const RequestTarget& target, std::string_view body);
// The provider's own explanation from an error body, or empty.
std::string read_provider_error_body(std::string_view body);

}  // namespace quenby::ai
