#pragma once
// Bytes from the operating system's random source (through OpenSSL's CSPRNG).

#include <cstdint>
#include <optional>
#include <vector>

namespace quenby {

std::optional<std::vector<std::uint8_t>> random_bytes(std::size_t count);

}  // namespace quenby
