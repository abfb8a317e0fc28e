#pragma once
// Cloud provider API keys, one credential entry per provider profile id. Keys saved by the
// earlier product under its own service name are found and copied forward on first use.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/credential_store.hpp"

namespace quenby::secrets {

inline constexpr std::string_view kProviderKeyService = "Quenby AI Provider Keys";
inline constexpr std::string_view kLegacyProviderKeyService = "Pallo AI Provider Keys";
inline constexpr std::size_t kMaxProviderKeyBytes = 4096;

Result<void> validate_provider_id(std::string_view id);
Result<std::unique_ptr<platform::CredentialEntry>> keyring_entry(platform::CredentialStore& store,
                                                                 std::string_view id);
Result<std::unique_ptr<platform::CredentialEntry>> legacy_keyring_entry(
    platform::CredentialStore& store, std::string_view id);

Result<std::optional<std::string>> get_cloud_provider_secret(platform::CredentialStore& store,
                                                             std::string_view id);
Result<void> save_cloud_provider_secret(platform::CredentialStore& store, std::string_view id,
                                        std::string_view key);
Result<void> remove_cloud_provider_secret(platform::CredentialStore& store, std::string_view id);

}  // namespace quenby::secrets
