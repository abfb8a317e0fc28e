/*
 * Fills a buffer of the requested size from OpenSSL, or gives nullopt on failure.
 */
#include "core/random.hpp"

#include <openssl/rand.h>

namespace quenby {

std::optional<std::vector<std::uint8_t>> random_bytes(std::size_t count) {
  std::vector<std::uint8_t> out(count);
  // A zero count gives an empty vector without calling OpenSSL.
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) return std::nullopt;
  return out;
}

}  // namespace quenby
