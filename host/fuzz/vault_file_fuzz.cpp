// Any file text in the vault gives the same answer through the quick reading of the written
// layout as through the general JSON reading, and never crashes either.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/vault.hpp"

namespace {

quenby::Result<quenby::storage::VaultKey> fixed_key() {
  std::array<std::uint8_t, 32> bytes{};
  bytes.fill('k');
  return quenby::storage::VaultKey(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto quick = quenby::storage::open_value_file_text(fixed_key, "norv.fuzz", text, true);
  const auto general = quenby::storage::open_value_file_text(fixed_key, "norv.fuzz", text, false);
  if (quick.has_value() != general.has_value()) std::abort();
  if (quick.has_value() ? *quick != *general : quick.error().message != general.error().message) {
    std::abort();
  }
  return 0;
}
