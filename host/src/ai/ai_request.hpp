#pragma once
// The records of an approved AI request, as the interface sends them, and their decoding.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/arguments.hpp"
#include "core/result.hpp"

namespace quenby::ai {

enum class CloudVendor {
  openai,
  anthropic,
  google,
  groq,
  deepinfra,
  mistral,
  openrouter,
  together
};

std::optional<CloudVendor> cloud_vendor_from_name(std::string_view name);
std::string_view cloud_vendor_name(CloudVendor vendor);

struct LocalProfile {
  std::string id;
  std::string label;
  std::optional<std::string> model;
};

struct CloudProfile {
  std::string id;  // the provider id the API key is saved under
  std::string label;
  CloudVendor vendor = CloudVendor::openai;
  std::optional<std::string> model;
};

using ProviderProfile = std::variant<LocalProfile, CloudProfile>;

struct ChatMessages {
  std::string system;
  std::string user;
};

// Counts the interface keeps about what it sent; decoded so a malformed record is refused.
struct AiRequestAudit {
  std::uint64_t context_count = 0;
  std::uint64_t excluded_context_count = 0;
  std::uint64_t prompt_character_count = 0;
  std::uint64_t approved_text_character_count = 0;
  std::uint64_t context_character_count = 0;
  std::uint64_t estimated_token_count = 0;
  std::uint64_t skipped_for_budget_count = 0;
  std::uint64_t truncated_context_count = 0;
};

struct ApprovedAiRequest {
  std::string id;
  std::string feature_id;
  std::string approved_at;
  std::string approval_token;
  ProviderProfile provider;
  ChatMessages messages;
  AiRequestAudit audit;
};

// Decodes the `request` argument; any missing or mistyped field is an argument error.
Result<ApprovedAiRequest> decode_approved_ai_request(const Arguments& args);

}  // namespace quenby::ai
