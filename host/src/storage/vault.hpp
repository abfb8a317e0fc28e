#pragma once
// The encrypted vault: one AES-256-GCM sealed JSON file per storage key in the application-data
// folder, under a per-user key kept in the credential store.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "platform/credential_store.hpp"
#include "platform/data_folder.hpp"

namespace quenby::storage {

inline constexpr std::string_view kVaultKeyService = "Quenby Desktop Vault";
inline constexpr std::string_view kLegacyVaultKeyService = "Pallo Desktop Vault";
inline constexpr std::string_view kVaultKeyAccount = "app-data-key-v1";
inline constexpr std::string_view kSchema = "quenby.encrypted-storage-value";
inline constexpr std::string_view kLegacySchema = "pallo.encrypted-storage-value";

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

struct EncryptedStorageValue {
  std::string schema;
  int version = 1;
  std::string nonce;
  std::string payload;
};

Result<void> validate_storage_key(std::string_view key);
// URL-safe base64 of the key without padding, plus ".json".
std::string value_file_name(std::string_view key);
Result<std::filesystem::path> vault_folder(const platform::DataFolder& folder);
Result<std::filesystem::path> storage_value_path(const platform::DataFolder& folder,
                                                 std::string_view key);

Result<VaultKey> decode_vault_key(std::string_view text);
// The file in the vault folder whose advisory lock guards making the vault key.
inline constexpr std::string_view kKeyLockFileName = ".vault-key.lock";
// Fetched afresh for every value read or written; never cached. A missing key is made (or
// copied forward from the earlier product's entry) only while holding a process-wide mutex and
// an advisory lock on a file in `vault_dir`, after reading the entry again under them: values
// written at the same moment, by this process or another one on the same data folder, all end
// up sealed under the one key that was stored.
Result<VaultKey> vault_key(platform::CredentialStore& store,
                           const std::filesystem::path& vault_dir);

// How sealing and opening get the key: looked up when needed, once per value.
using VaultKeyLookup = std::function<Result<VaultKey>()>;

Result<EncryptedStorageValue> encrypt_value(const VaultKeyLookup& key,
                                            std::string_view associated_data,
                                            std::string_view plaintext);
// encrypt_value and serialize_encrypted_value in one step, without intermediate copies: the
// whole text of a value file (the current schema, version 1, a fresh nonce).
Result<std::string> seal_value_file_text(const VaultKeyLookup& key,
                                         std::string_view associated_data,
                                         std::string_view plaintext);
// The file text: two-space indentation, fields in order, no trailing newline.
std::string serialize_encrypted_value(const EncryptedStorageValue& value);
// "A local vault value is not readable." for anything that is not the record.
Result<EncryptedStorageValue> parse_encrypted_value(std::string_view text);
// Checks, decodes and opens a parsed record (steps after parsing).
Result<std::string> decrypt_value(const VaultKeyLookup& vault, std::string_view key,
                                  const EncryptedStorageValue& value);

// Opens the text of a value file (UTF-8 check, parse, format check, decryption).
// `direct_layout` allows the quick reading of exactly the written layout; both ways give the
// same answer for every input.
Result<std::string> open_value_file_text(const VaultKeyLookup& vault, std::string_view key,
                                         std::string_view text, bool direct_layout = true);

// A whole file's bytes, however its size changes while it is read. nullopt on failure, with
// `exists` false when there is no such file.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, bool& exists);

Result<std::optional<std::string>> read_storage_value(const platform::DataFolder& folder,
                                                      platform::CredentialStore& store,
                                                      std::string_view key);

// Replaces a file's content so it is always the whole old or the whole new text: a temporary
// file beside it, locked while written, flushed and synced, renamed over the old one, then the
// folder synced.
// The write call is swappable so tests can simulate a full disk.
using WriteFunction = long (*)(int fd, const void* data, unsigned long size);
bool replace_file_atomically(const std::filesystem::path& path, std::string_view content,
                             WriteFunction write_fn = nullptr);
std::filesystem::path temporary_path_for(const std::filesystem::path& path);
// Removes the temporary files that writes cut short (a killed process) left in the vault folder;
// a file another process is writing right now is left alone. Returns how many were removed.
std::size_t sweep_stray_temporary_files(const platform::DataFolder& folder);

class Vault {
 public:
  Vault(const platform::DataFolder& folder, platform::CredentialStore& store)
      : folder_(folder), store_(store) {}

  // Values of the keys that have one, in request order; the first failure fails the batch.
  [[nodiscard]] Result<std::vector<std::pair<std::string, std::string>>> read_values(
      const std::vector<std::string>& keys) const;
  [[nodiscard]] Result<void> write_value(std::string_view key, std::string_view value,
                                         WriteFunction write_fn = nullptr) const;
  [[nodiscard]] Result<void> remove_value(std::string_view key) const;

 private:
  [[nodiscard]] VaultKeyLookup key_lookup(const std::filesystem::path& vault_dir) const;

  const platform::DataFolder& folder_;
  platform::CredentialStore& store_;
};

}  // namespace quenby::storage
