#pragma once
// Compact JSON text of a reply, exactly as nlohmann's dump(-1) with invalid UTF-8 replaced, but
// with long strings escaped in bulk: the start-up read answers with megabytes of stored text,
// which the library's dump escapes one character at a time.

#include <nlohmann/json.hpp>
#include <string>

namespace quenby::serve {

std::string json_text(const nlohmann::json& value);

}  // namespace quenby::serve
