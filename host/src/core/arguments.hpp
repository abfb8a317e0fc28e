#pragma once
// Decoding of a command's argument object. A listed key that is missing, or holds a value of
// the wrong type, is refused before the command body runs; keys that are not listed are ignored.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace quenby {

class Arguments {
 public:
  Arguments(std::string_view command, const nlohmann::json& object)
      : command_(command), object_(object) {}

  [[nodiscard]] Result<std::string> string(std::string_view key) const;
  [[nodiscard]] Result<std::vector<std::string>> string_array(std::string_view key) const;
  // Any JSON object; the body decodes its members itself (see `missing` and `wrong_type`).
  [[nodiscard]] Result<const nlohmann::json*> object(std::string_view key) const;
  // For optional members: whether the key is present at all.
  [[nodiscard]] bool has(std::string_view key) const;
  // A string member as a view into the arguments (no copy of a large text).
  [[nodiscard]] Result<std::string_view> text(std::string_view key) const;
  // A whole number member (a JSON integer, not a fraction).
  [[nodiscard]] Result<std::int64_t> whole_number(std::string_view key) const;

  // The argument-error texts, for bodies that decode nested records.
  [[nodiscard]] Unexpected missing(std::string_view path) const;
  [[nodiscard]] Unexpected wrong_type(std::string_view path, std::string_view expected) const;

 private:
  [[nodiscard]] Result<const nlohmann::json*> member(std::string_view key) const;

  std::string_view command_;
  const nlohmann::json& object_;
};

}  // namespace quenby
