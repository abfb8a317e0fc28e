/*
 * Maps vault keys to value files and back, and reads, writes, removes and lists values. A key must
 * pass validate_storage_key. Its file name is the unpadded URL-safe base64 of its bytes plus
 * ".json", and key_of_file_name accepts only a name that encodes back to exactly itself. Reads
 * hand the file text to open_value_file_text with a lookup that fetches the vault key only when
 * needed. Writes seal the value with seal_value_file_text and replace the file atomically, and
 * removals unlink it. The Vault methods share folder_ and store_.
 */
#include "storage/vault.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "core/base64.hpp"

namespace quenby::storage {
namespace {

constexpr const char* kKeyNotAllowed = "That local vault key is not allowed.";
constexpr const char* kNoDataFolder = "Quenby could not locate the local app data folder.";
constexpr const char* kCannotReadVault = "Quenby could not read the local vault.";
constexpr const char* kCannotPrepareFolder = "Quenby could not prepare the local vault folder.";
constexpr const char* kCannotSave = "Quenby could not save that local vault value.";
constexpr const char* kCannotRemove = "Quenby could not remove that local vault value.";

}  // namespace

namespace {

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, two bytes in UTF-8). A NUL would cut
// the key short wherever it passes through a C string, and none of these belongs in a name.
bool has_control_character(std::string_view key) {
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // 0xC2 followed by 0x80 to 0x9F encodes U+0080 to U+009F. A 0xC2 that is the last byte is not
    // flagged here.
    if (c == 0xC2 && i + 1 < key.size()) {
      const auto next = static_cast<unsigned char>(key[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

}  // namespace

Result<void> validate_storage_key(std::string_view key) {
  // The sizes are in bytes, so "norv." alone (5 bytes) passes, and a 120-byte key may hold fewer
  // characters.
  if (key.size() < 5 || key.size() > 120 || !key.starts_with("norv.") ||
      has_control_character(key)) {
    return fail(kKeyNotAllowed);
  }
  return ok();
}

std::string value_file_name(std::string_view key) {
  // Unpadded, so a 6-byte key gives 8 characters and a 5-byte key gives 7 before ".json".
  return base64::encode_url_unpadded(key) + ".json";
}

std::optional<std::string> key_of_file_name(std::string_view file_name) {
  constexpr std::string_view kSuffix = ".json";
  if (!file_name.ends_with(kSuffix)) return std::nullopt;
  std::string encoded(file_name.substr(0, file_name.size() - kSuffix.size()));
  // Undoes the URL-safe alphabet and restores the padding: 7 characters get (4 - 3) % 4 = 1 '=',
  // and 8 characters get none.
  std::ranges::replace(encoded, '-', '+');
  std::ranges::replace(encoded, '_', '/');
  encoded.append((4 - encoded.size() % 4) % 4, '=');
  const auto bytes = base64::decode_standard(encoded);
  if (!bytes) return std::nullopt;
  std::string key(bytes->begin(), bytes->end());
  // Only the exact name the vault gives a key counts: no other spelling of the same bytes.
  if (value_file_name(key) != file_name || !validate_storage_key(key)) return std::nullopt;
  return key;
}

Result<std::filesystem::path> vault_folder(const platform::DataFolder& folder) {
  auto base = folder.application_data();
  if (!base) return fail(kNoDataFolder);
  return *base / "vault";
}

Result<std::filesystem::path> storage_value_path(const platform::DataFolder& folder,
                                                 std::string_view key) {
  auto dir = QUENBY_TRY(vault_folder(folder));
  return dir / value_file_name(key);
}

Result<std::optional<std::string>> read_storage_value(const platform::DataFolder& folder,
                                                      platform::CredentialStore& store,
                                                      std::string_view key) {
  const auto path = QUENBY_TRY(storage_value_path(folder, key));
  // read_whole_file clears exists when the file is absent, which separates "no value" from a read
  // failure.
  bool exists = true;
  auto text = read_whole_file(path, exists);
  if (!text) {
    if (!exists) return std::optional<std::string>();  // no file: no value, no key lookup
    return fail(kCannotReadVault);
  }
  // The credential store is reached only when decryption starts, so a file that fails to parse
  // never looks up the key.
  const VaultKeyLookup lookup = [&store, dir = path.parent_path()] {
    return vault_key(store, dir);
  };
  auto plain = QUENBY_TRY(open_value_file_text(lookup, key, *text));
  return std::optional<std::string>(std::move(plain));
}

std::size_t sweep_stray_temporary_files(const platform::DataFolder& folder) {
  const auto dir = vault_folder(folder);
  // A missing data folder counts as zero files removed.
  return dir ? remove_stray_temporary_files(*dir) : 0;
}

VaultKeyLookup Vault::key_lookup(const std::filesystem::path& vault_dir) const {
  // store_ is captured by reference, so the lookup must not outlive the Vault; vault_dir is
  // copied.
  return [&store = store_, vault_dir] { return vault_key(store, vault_dir); };
}

Result<std::vector<std::pair<std::string, std::string>>> Vault::read_values(
    const std::vector<std::string>& keys) const {
  std::vector<std::pair<std::string, std::string>> out;
  // The views point into keys, whose strings stay alive for the whole loop.
  std::set<std::string_view> seen;
  for (const auto& key : keys) {
    QUENBY_CHECK(validate_storage_key(key));
    // A key listed again was read already: its file is not opened (and decrypted) twice.
    if (!seen.insert(key).second) continue;
    auto value = QUENBY_TRY(read_storage_value(folder_, store_, key));
    // A key with no stored value is left out of the result rather than failing the read.
    if (value) out.emplace_back(key, std::move(*value));
  }
  return out;
}

Result<void> Vault::write_value(std::string_view key, std::string_view value,
                                WriteFunction write_fn) const {
  QUENBY_CHECK(validate_storage_key(key));
  const auto path = QUENBY_TRY(storage_value_path(folder_, key));
  // Created before sealing, so a folder that cannot be made fails here before any encryption is
  // done.
  if (!make_private_dirs(path.parent_path())) return fail(kCannotPrepareFolder);
  const std::string text =
      QUENBY_TRY(seal_value_file_text(key_lookup(path.parent_path()), key, value));
  if (!replace_file_atomically(path, text, write_fn)) return fail(kCannotSave);
  return ok();
}

Result<void> Vault::remove_value(std::string_view key) const {
  QUENBY_CHECK(validate_storage_key(key));
  const auto path = QUENBY_TRY(storage_value_path(folder_, key));
  // A file that is already gone counts as success, so removing a key twice gives the same result.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail(kCannotRemove);
  return ok();
}

Result<std::vector<std::string>> Vault::list_keys(std::string_view prefix) const {
  // The prefix must itself be a valid key, so it starts with "norv.".
  QUENBY_CHECK(validate_storage_key(prefix));
  const auto dir = QUENBY_TRY(vault_folder(folder_));
  std::vector<std::string> keys;
  std::error_code ec;
  std::filesystem::directory_iterator entries(dir, ec);
  // No vault folder yet: nothing is stored.
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return keys;
    return fail(kCannotReadVault);
  }
  for (const auto& entry : entries) {
    // Files whose names do not decode to a valid key this way are skipped.
    auto key = key_of_file_name(entry.path().filename().string());
    if (key && key->starts_with(prefix)) keys.push_back(std::move(*key));
  }
  // Directory order is unspecified, so the keys are sorted to give a stable result.
  std::ranges::sort(keys);
  return keys;
}

}  // namespace quenby::storage
