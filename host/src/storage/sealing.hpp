#pragma once
// Sealing and opening value files: AES-256-GCM under the vault key, the storage key as
// associated data, written as a small JSON record with two-space indentation.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "storage/vault_key.hpp"

namespace quenby::storage {

inline constexpr std::string_view kSchema = "quenby.encrypted-storage-value";
inline constexpr std::string_view kLegacySchema = "pallo.encrypted-storage-value";

struct EncryptedStorageValue {
  std::string schema;
  int version = 1;
  std::string nonce;
  std::string payload;
};

// The whole text of a value file for `plaintext` (the current schema, version 1, a fresh
// nonce), with `associated_data` bound into the encryption. The one way values are sealed.
Result<std::string> seal_value_file_text(const VaultKeyLookup& key,
                                         std::string_view associated_data,
                                         std::string_view plaintext);
// The file text of a record: two-space indentation, fields in order, no trailing newline.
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

}  // namespace quenby::storage
