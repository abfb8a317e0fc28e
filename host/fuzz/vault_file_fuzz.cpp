// Any file text in the vault gives the same answer through the quick reading of the written
// layout as through the general JSON reading, and never crashes either.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/base64.hpp"
#include "platform/memory/memory_credential_store.hpp"
#include "storage/vault.hpp"

namespace {

quenby::platform::MemoryCredentialStore& store() {
  static quenby::platform::MemoryCredentialStore s;
  static const bool seeded = [] {
    s.put({std::string(quenby::storage::kVaultKeyService), std::string(quenby::storage::kVaultKeyAccount)},
          quenby::base64::encode_standard(std::string(32, 'k')));
    return true;
  }();
  (void)seeded;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto quick = quenby::storage::open_value_file_text(store(), "norv.fuzz", text, true);
  const auto general = quenby::storage::open_value_file_text(store(), "norv.fuzz", text, false);
  if (quick.has_value() != general.has_value()) std::abort();
  if (quick.has_value() ? *quick != *general : quick.error().message != general.error().message) {
    std::abort();
  }
  return 0;
}
