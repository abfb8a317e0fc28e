/*
 * Decodes the JSON `request` argument into an ApprovedAiRequest, checking each field's presence
 * and type. Record wraps one JSON object together with its dotted path, so a fault deep inside is
 * reported as, for example, request.provider.vendor. Nested records come from record(), which
 * extends the path. Fields are read in a fixed order, so the first bad field in that order is the
 * one reported. One vendor table serves both name lookups.
 */
#include "ai/ai_request.hpp"

#include <limits>

namespace quenby::ai {
namespace {

// Both lookups in this file walk this table. Names must match exactly, case included, so "OpenAI"
// is not found.
constexpr std::array<std::pair<std::string_view, CloudVendor>, 8> kVendorNames{{
    {"openai", CloudVendor::openai},
    {"anthropic", CloudVendor::anthropic},
    {"google", CloudVendor::google},
    {"groq", CloudVendor::groq},
    {"deepinfra", CloudVendor::deepinfra},
    {"mistral", CloudVendor::mistral},
    {"openrouter", CloudVendor::openrouter},
    {"together", CloudVendor::together},
}};

// Reads members of one nested record, naming the full path in argument errors.
class Record {
 public:
  // Holds references to the arguments and the JSON object, so a Record must not outlive the parsed
  // arguments it reads. Records made by record() point into the same tree.
  Record(const Arguments& args, const nlohmann::json& object, std::string path)
      : args_(args), object_(object), path_(std::move(path)) {}

  // Joins the path and the key with a dot: path "request" and key "audit" give "request.audit".
  [[nodiscard]] std::string path_of(std::string_view key) const {
    return path_ + "." + std::string(key);
  }

  Result<const nlohmann::json*> member(std::string_view key) const {
    const auto it = object_.find(key);
    if (it == object_.end()) return args_.missing(path_of(key));
    return &*it;
  }

  Result<std::string> string(std::string_view key) const {
    const nlohmann::json* value = QUENBY_TRY(member(key));
    if (!value->is_string()) return args_.wrong_type(path_of(key), "a string");
    return value->get<std::string>();
  }

  // A string, null, or absent.
  Result<std::optional<std::string>> optional_string(std::string_view key) const {
    const auto it = object_.find(key);
    // Null and absence both decode to an empty optional, while "" stays a present empty string.
    // The gateway's model_or treats both the same and falls back to the default model.
    if (it == object_.end() || it->is_null()) return std::optional<std::string>{};
    if (!it->is_string()) return args_.wrong_type(path_of(key), "a string or null");
    return std::optional<std::string>(it->get<std::string>());
  }

  Result<Record> record(std::string_view key) const {
    const nlohmann::json* value = QUENBY_TRY(member(key));
    if (!value->is_object()) return args_.wrong_type(path_of(key), "an object");
    return Record(args_, *value, path_of(key));
  }

  // A whole number from 0 to 2^64 - 1; negative numbers and fractions are refused.
  Result<std::uint64_t> count(std::string_view key) const {
    const nlohmann::json* value = QUENBY_TRY(member(key));
    // The parser stores non-negative integers as unsigned. A signed value is accepted only when it
    // is at least 0, so -1 and 2.5 both fall through to the error.
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    if (value->is_number_integer() && value->get<std::int64_t>() >= 0) {
      return static_cast<std::uint64_t>(value->get<std::int64_t>());
    }
    return args_.wrong_type(path_of(key), "a whole number from 0 to 18446744073709551615");
  }

  [[nodiscard]] const Arguments& args() const { return args_; }

 private:
  const Arguments& args_;
  const nlohmann::json& object_;
  std::string path_;
};

Result<ProviderProfile> decode_profile(const Record& profile) {
  const std::string kind = QUENBY_TRY(profile.string("kind"));
  // The kind decides which variant is built. It is read first, so an unknown kind is reported
  // before any other field of the profile.
  if (kind == "local") {
    LocalProfile local;
    local.id = QUENBY_TRY(profile.string("id"));
    local.label = QUENBY_TRY(profile.string("label"));
    local.model = QUENBY_TRY(profile.optional_string("model"));
    return ProviderProfile(std::move(local));
  }
  if (kind == "cloud") {
    CloudProfile cloud;
    cloud.id = QUENBY_TRY(profile.string("id"));
    cloud.label = QUENBY_TRY(profile.string("label"));
    const std::string vendor = QUENBY_TRY(profile.string("vendor"));
    const auto parsed = cloud_vendor_from_name(vendor);
    // A vendor string outside the table is reported as a wrong type on provider.vendor, with the
    // accepted names listed.
    if (!parsed) {
      return profile.args().wrong_type(profile.path_of("vendor"),
                                       "one of openai, anthropic, google, groq, deepinfra, "
                                       "mistral, openrouter, together");
    }
    cloud.vendor = *parsed;
    cloud.model = QUENBY_TRY(profile.optional_string("model"));
    return ProviderProfile(std::move(cloud));
  }
  return profile.args().wrong_type(profile.path_of("kind"), "\"local\" or \"cloud\"");
}

// All eight counts are required, and each must be a whole number that fits in 64 bits.
Result<AiRequestAudit> decode_audit(const Record& audit) {
  AiRequestAudit out;
  out.context_count = QUENBY_TRY(audit.count("contextCount"));
  out.excluded_context_count = QUENBY_TRY(audit.count("excludedContextCount"));
  out.prompt_character_count = QUENBY_TRY(audit.count("promptCharacterCount"));
  out.approved_text_character_count = QUENBY_TRY(audit.count("approvedTextCharacterCount"));
  out.context_character_count = QUENBY_TRY(audit.count("contextCharacterCount"));
  out.estimated_token_count = QUENBY_TRY(audit.count("estimatedTokenCount"));
  out.skipped_for_budget_count = QUENBY_TRY(audit.count("skippedForBudgetCount"));
  out.truncated_context_count = QUENBY_TRY(audit.count("truncatedContextCount"));
  return out;
}

}  // namespace

std::optional<CloudVendor> cloud_vendor_from_name(std::string_view name) {
  for (const auto& [text, vendor] : kVendorNames) {
    if (text == name) return vendor;
  }
  return std::nullopt;
}

std::string_view cloud_vendor_name(CloudVendor vendor) {
  for (const auto& [text, v] : kVendorNames) {
    if (v == vendor) return text;
  }
  return {};
}

Result<ApprovedAiRequest> decode_approved_ai_request(const Arguments& args) {
  const nlohmann::json* object = QUENBY_TRY(args.object("request"));
  // The root path is "request", the argument's own name, so every error path starts with it.
  const Record request(args, *object, "request");
  ApprovedAiRequest out;
  out.id = QUENBY_TRY(request.string("id"));
  out.feature_id = QUENBY_TRY(request.string("featureId"));
  out.approved_at = QUENBY_TRY(request.string("approvedAt"));
  out.approval_token = QUENBY_TRY(request.string("approvalToken"));
  // The provider member must be a JSON object; its fields are reported under request.provider.
  out.provider = QUENBY_TRY(decode_profile(QUENBY_TRY(request.record("provider"))));
  const Record messages = QUENBY_TRY(request.record("messages"));
  out.messages.system = QUENBY_TRY(messages.string("system"));
  out.messages.user = QUENBY_TRY(messages.string("user"));
  out.audit = QUENBY_TRY(decode_audit(QUENBY_TRY(request.record("audit"))));
  return out;
}

}  // namespace quenby::ai
