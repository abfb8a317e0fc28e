#pragma once
#include <string_view>

namespace quenby {

// Removes Unicode white space (the White_Space property) from both ends of UTF-8 text.
std::string_view trim(std::string_view s);

}  // namespace quenby
