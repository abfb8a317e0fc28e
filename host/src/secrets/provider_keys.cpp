/*
 * Stores and reads cloud provider API keys through the platform credential store, one entry per
 * profile id under the current service name. Every public call validates the id first. Reads fall
 * back to the earlier service name and copy a key found there forward, and removal clears the
 * entries under both names.
 */
#include "secrets/provider_keys.hpp"

#include "core/text.hpp"

namespace quenby::secrets {
namespace {

constexpr const char* kInvalidProfile = "That provider profile is not valid.";
constexpr const char* kOpenFailed = "Quenby could not open the system keychain.";
constexpr const char* kReadFailed = "Quenby could not read that key from the system keychain.";
constexpr const char* kSaveFailed = "Quenby could not save that key in the system keychain.";
constexpr const char* kRemoveFailed = "Quenby could not remove that key from the system keychain.";
constexpr const char* kTooLong = "That key is longer than Quenby can save safely.";

// Only ASCII letters, digits, hyphen and underscore, so an id can hold no spaces, dots or
// separators.
bool is_id_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// A null entry from the store becomes the open-failed sentence, so callers can dereference
// whatever comes back.
Result<std::unique_ptr<platform::CredentialEntry>> open_entry(platform::CredentialStore& store,
                                                              std::string_view service,
                                                              std::string_view id) {
  auto entry = store.open({std::string(service), std::string(id)});
  if (!entry) return fail(kOpenFailed);
  return entry;
}

}  // namespace

Result<void> validate_provider_id(std::string_view id) {
  // Ids are 1 to 96 characters long: 'openai-main' passes, while '' and 'my key' fail.
  if (id.empty() || id.size() > 96) return fail(kInvalidProfile);
  for (const char c : id) {
    if (!is_id_char(c)) return fail(kInvalidProfile);
  }
  return ok();
}

Result<std::unique_ptr<platform::CredentialEntry>> keyring_entry(platform::CredentialStore& store,
                                                                 std::string_view id) {
  return open_entry(store, kProviderKeyService, id);
}

Result<std::unique_ptr<platform::CredentialEntry>> legacy_keyring_entry(
    platform::CredentialStore& store, std::string_view id) {
  return open_entry(store, kLegacyProviderKeyService, id);
}

Result<std::optional<std::string>> get_cloud_provider_secret(platform::CredentialStore& store,
                                                             std::string_view id) {
  QUENBY_CHECK(validate_provider_id(id));
  {
    auto current = QUENBY_TRY(keyring_entry(store, id));
    auto read = current->read();
    if (read.ok) return std::optional<std::string>(std::move(read.value));
    // A read error other than a missing entry fails at once; the earlier name is tried only when
    // the current entry does not exist.
    if (read.error != platform::CredentialError::no_entry) return fail(kReadFailed);
  }
  auto legacy = QUENBY_TRY(legacy_keyring_entry(store, id));
  auto read = legacy->read();
  if (!read.ok) {
    // A key missing under both names is not an error: the answer is an empty optional.
    if (read.error == platform::CredentialError::no_entry) return std::optional<std::string>();
    return fail(kReadFailed);
  }
  // Copy the earlier product's key forward; the earlier entry stays where it is.
  auto current = QUENBY_TRY(keyring_entry(store, id));
  (void)current->write(read.value);
  return std::optional<std::string>(std::move(read.value));
}

Result<void> save_cloud_provider_secret(platform::CredentialStore& store, std::string_view id,
                                        std::string_view key) {
  QUENBY_CHECK(validate_provider_id(id));
  const std::string_view trimmed = trim(key);
  // Trimming happens before both checks, so the 4096-byte limit applies to the trimmed key.
  if (trimmed.empty()) return ok();  // an empty key leaves any saved key in place
  if (trimmed.size() > kMaxProviderKeyBytes) return fail(kTooLong);
  auto entry = QUENBY_TRY(keyring_entry(store, id));
  if (!entry->write(trimmed).ok) return fail(kSaveFailed);
  return ok();
}

Result<void> remove_cloud_provider_secret(platform::CredentialStore& store, std::string_view id) {
  QUENBY_CHECK(validate_provider_id(id));
  auto current = QUENBY_TRY(keyring_entry(store, id));
  // Both removals are tried even if the first fails, and a missing entry counts as removed, so
  // removing a key that was never saved succeeds.
  const auto first = current->remove();
  auto legacy = QUENBY_TRY(legacy_keyring_entry(store, id));
  const auto second = legacy->remove();
  const auto failed = [](const platform::CredentialOutcome<bool>& o) {
    return !o.ok && o.error != platform::CredentialError::no_entry;
  };
  if (failed(first) || failed(second)) return fail(kRemoveFailed);
  return ok();
}

}  // namespace quenby::secrets
