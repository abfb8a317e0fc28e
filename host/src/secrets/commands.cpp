/*
 * Binds the four provider key commands to the key store. Each command reads `providerId` (and
 * `apiKey` for save) from the arguments and calls provider_keys with the host's credential store,
 * and `secrets_commands` lists the four for the command table.
 */
#include "secrets/commands.hpp"

#include "core/command.hpp"
#include "secrets/provider_keys.hpp"

namespace quenby {
namespace {

Result<nlohmann::json> save_secret(const Arguments& args, const HostServices& services) {
  const auto id = QUENBY_TRY(args.string("providerId"));
  const auto key = QUENBY_TRY(args.string("apiKey"));
  QUENBY_CHECK(secrets::save_cloud_provider_secret(*services.credentials, id, key));
  return nlohmann::json(nullptr);
}

Result<nlohmann::json> get_secret(const Arguments& args, const HostServices& services) {
  const auto id = QUENBY_TRY(args.string("providerId"));
  auto key = QUENBY_TRY(secrets::get_cloud_provider_secret(*services.credentials, id));
  // An absent key answers JSON null rather than an error.
  if (!key) return nlohmann::json(nullptr);
  return nlohmann::json(std::move(*key));
}

// Goes through the same read as get, so a key found only under the earlier service name is copied
// forward here too; only a boolean is returned, never the key text.
Result<nlohmann::json> has_secret(const Arguments& args, const HostServices& services) {
  const auto id = QUENBY_TRY(args.string("providerId"));
  const auto key = QUENBY_TRY(secrets::get_cloud_provider_secret(*services.credentials, id));
  return nlohmann::json(key.has_value());
}

Result<nlohmann::json> remove_secret(const Arguments& args, const HostServices& services) {
  const auto id = QUENBY_TRY(args.string("providerId"));
  QUENBY_CHECK(secrets::remove_cloud_provider_secret(*services.credentials, id));
  return nlohmann::json(nullptr);
}

}  // namespace

std::vector<CommandDefinition> secrets_commands() {
  std::vector<CommandDefinition> table;
  // All four run asynchronously with an empty ordered_by, unlike the vault writes, which name
  // `key`.
  table.push_back({.name = "quenby_save_cloud_provider_secret",
                   .body = save_secret,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not save that key in the system keychain."});
  table.push_back({.name = "quenby_get_cloud_provider_secret",
                   .body = get_secret,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not read that key from the system keychain."});
  table.push_back({.name = "quenby_has_cloud_provider_secret",
                   .body = has_secret,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not read that key from the system keychain."});
  table.push_back({.name = "quenby_remove_cloud_provider_secret",
                   .body = remove_secret,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not remove that key from the system keychain."});
  return table;
}

}  // namespace quenby
