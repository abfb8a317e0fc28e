#pragma once
// The encrypted vault: one AES-256-GCM sealed JSON file per storage key in the application-data
// folder, under a per-user key kept in the credential store. Its parts: the key
// (vault_key.hpp), sealing and opening (sealing.hpp) and the file work (vault_files.hpp); this
// header puts them together into reads, writes and removals of storage keys.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "platform/credential_store.hpp"
#include "platform/data_folder.hpp"
#include "storage/sealing.hpp"
#include "storage/vault_files.hpp"
#include "storage/vault_key.hpp"

namespace quenby::storage {

Result<void> validate_storage_key(std::string_view key);
// URL-safe base64 of the key without padding, plus ".json".
std::string value_file_name(std::string_view key);
// The key a value file is named for, or nothing when `file_name` names no key's file.
std::optional<std::string> key_of_file_name(std::string_view file_name);
Result<std::filesystem::path> vault_folder(const platform::DataFolder& folder);
Result<std::filesystem::path> storage_value_path(const platform::DataFolder& folder,
                                                 std::string_view key);

// The stored text of a key, or nothing when the key has no file (no key lookup happens then).
Result<std::optional<std::string>> read_storage_value(const platform::DataFolder& folder,
                                                      platform::CredentialStore& store,
                                                      std::string_view key);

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
  // Every stored key that begins with `prefix` (itself a key's beginning, "norv." or longer),
  // sorted. Files whose names are not a key's file name are passed over.
  [[nodiscard]] Result<std::vector<std::string>> list_keys(std::string_view prefix) const;

 private:
  [[nodiscard]] VaultKeyLookup key_lookup(const std::filesystem::path& vault_dir) const;

  const platform::DataFolder& folder_;
  platform::CredentialStore& store_;
};

}  // namespace quenby::storage
