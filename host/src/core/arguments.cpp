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

}  // namespace quenby
