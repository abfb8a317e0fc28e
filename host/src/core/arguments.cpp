/*
 * Implements the Arguments accessors over a JSON object that the instance refers to but does not
 * own. Each typed getter finds the key through member, checks its JSON type, and returns either
 * the value or a refusal that names the command and the key. The missing-key and wrong-type
 * sentences come from the same builders that command bodies call for nested fields.
 */
#include "core/arguments.hpp"

namespace quenby {

Unexpected Arguments::missing(std::string_view path) const {
  return bad_arguments("Command " + std::string(command_) + " is missing its argument `" +
                       std::string(path) + "`.");
}

Unexpected Arguments::wrong_type(std::string_view path, std::string_view expected) const {
  return bad_arguments("Command " + std::string(command_) + " needs its argument `" +
                       std::string(path) + "` as " + std::string(expected) + ".");
}

Result<const nlohmann::json*> Arguments::member(std::string_view key) const {
  // If the arguments are not an object, every key is reported as missing.
  if (!object_.is_object()) return missing(key);
  const auto it = object_.find(key);
  if (it == object_.end()) return missing(key);
  return &*it;
}

Result<std::string> Arguments::string(std::string_view key) const {
  const nlohmann::json* value = QUENBY_TRY(member(key));
  if (!value->is_string()) return wrong_type(key, "a string");
  return value->get<std::string>();
}

Result<std::vector<std::string>> Arguments::string_array(std::string_view key) const {
  const nlohmann::json* value = QUENBY_TRY(member(key));
  if (!value->is_array()) return wrong_type(key, "an array of strings");
  std::vector<std::string> out;
  out.reserve(value->size());
  for (const auto& item : *value) {
    // A single non-string element refuses the whole array.
    if (!item.is_string()) return wrong_type(key, "an array of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}

Result<const nlohmann::json*> Arguments::object(std::string_view key) const {
  const nlohmann::json* value = QUENBY_TRY(member(key));
  if (!value->is_object()) return wrong_type(key, "an object");
  return value;
}

bool Arguments::has(std::string_view key) const {
  return object_.is_object() && object_.find(key) != object_.end();
}

Result<std::string_view> Arguments::text(std::string_view key) const {
  const nlohmann::json* value = QUENBY_TRY(member(key));
  if (!value->is_string()) return wrong_type(key, "a string");
  // The view points into the referenced JSON, so it is valid only while that object lives
  // unchanged.
  return std::string_view(value->get_ref<const std::string&>());
}

Result<std::int64_t> Arguments::whole_number(std::string_view key) const {
  const nlohmann::json* value = QUENBY_TRY(member(key));
  // Parsed non-negative integers can be stored as unsigned. Values above INT64_MAX, such as 2^63,
  // are refused instead of wrapping.
  if (value->is_number_unsigned()) {
    if (value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return wrong_type(key, "a whole number");
    }
    return static_cast<std::int64_t>(value->get<std::uint64_t>());
  }
  // Fractions such as 1.5, and also 2.0, are refused because they parse as floating-point numbers.
  if (!value->is_number_integer()) return wrong_type(key, "a whole number");
  return value->get<std::int64_t>();
}

}  // namespace quenby
