#pragma once
// The vault key: 32 bytes kept in the credential store as base64 text, looked up afresh for
// every value sealed or opened, and made once, on the first value that needs it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/result.hpp"
#include "platform/credential_store.hpp"

namespace quenby::storage {

inline constexpr std::string_view kVaultKeyService = "Quenby Desktop Vault";
inline constexpr std::string_view kLegacyVaultKeyService = "Pallo Desktop Vault";
inline constexpr std::string_view kVaultKeyAccount = "app-data-key-v1";
// The file in the vault folder whose advisory lock guards making the vault key.
inline constexpr std::string_view kKeyLockFileName = ".vault-key.lock";

// The 32-byte vault key; wiped when it goes out of scope.
class VaultKey {
 public:
  explicit VaultKey(const std::array<std::uint8_t, 32>& bytes) : bytes_(bytes) {}
  VaultKey(const VaultKey&) = default;
  VaultKey& operator=(const VaultKey&) = default;
  ~VaultKey();
  [[nodiscard]] const std::array<std::uint8_t, 32>& bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, 32> bytes_;
};

Result<VaultKey> decode_vault_key(std::string_view text);

// Fetched afresh for every value read or written; never cached. A missing key is made (or
// copied forward from the earlier product's entry) only while holding a process-wide mutex and
// an advisory lock on a file in `vault_dir`, after reading the entry again under them: values
// written at the same moment, by this process or another one on the same data folder, all end
// up sealed under the one key that was stored.
Result<VaultKey> vault_key(platform::CredentialStore& store,
                           const std::filesystem::path& vault_dir);

// How sealing and opening get the key: looked up when needed, once per value.
using VaultKeyLookup = std::function<Result<VaultKey>()>;

}  // namespace quenby::storage
