#include "storage/commands.hpp"

#include "core/command.hpp"
#include "storage/staged_writes.hpp"
#include "storage/vault.hpp"

namespace quenby {
namespace {

Result<nlohmann::json> read_values(const Arguments& args, const HostServices& services) {
  const auto keys = QUENBY_TRY(args.string_array("keys"));
  const storage::Vault vault(*services.data_folder, *services.credentials);
  auto values = QUENBY_TRY(vault.read_values(keys));
  nlohmann::json out = nlohmann::json::object();
  for (auto& [key, value] : values) out[key] = std::move(value);
  return out;
}

constexpr const char* kCannotSave = "Quenby could not save that local vault value.";

// A long value may come in parts: `upload` names the upload, `part` is this part's place from 0
// and `parts` how many there are. Only the last part writes, the whole text at once.
Result<nlohmann::json> write_value(const Arguments& args, const HostServices& services) {
  const auto key = QUENBY_TRY(args.string("key"));
  const auto value = QUENBY_TRY(args.text("value"));
  auto& staged = storage::staged_writes();
  const storage::Vault vault(*services.data_folder, *services.credentials);
  if (!args.has("upload")) {
    staged.drop(key);
    QUENBY_CHECK(vault.write_value(key, value));
    return nlohmann::json(nullptr);
  }
  const auto upload = QUENBY_TRY(args.text("upload"));
  const auto part = QUENBY_TRY(args.whole_number("part"));
  const auto parts = QUENBY_TRY(args.whole_number("parts"));
  // A key the vault would refuse is refused before anything is held for it.
  QUENBY_CHECK(storage::validate_storage_key(key));
  auto outcome = staged.take(key, upload, part, parts, value);
  if (!outcome.accepted) return fail(kCannotSave);
  if (outcome.complete) QUENBY_CHECK(vault.write_value(key, *outcome.complete));
  return nlohmann::json(nullptr);
}

Result<nlohmann::json> remove_value(const Arguments& args, const HostServices& services) {
  const auto key = QUENBY_TRY(args.string("key"));
  const storage::Vault vault(*services.data_folder, *services.credentials);
  QUENBY_CHECK(vault.remove_value(key));
  return nlohmann::json(nullptr);
}

}  // namespace

std::vector<CommandDefinition> storage_commands() {
  std::vector<CommandDefinition> table;
  table.push_back({.name = "quenby_read_storage_values",
                   .body = read_values,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not read the local vault."});
  table.push_back({.name = "quenby_write_storage_value",
                   .body = write_value,
                   .synchronous = false,
                   .ordered_by = "key",
                   .fault_sentence = "Quenby could not save that local vault value."});
  table.push_back({.name = "quenby_remove_storage_value",
                   .body = remove_value,
                   .synchronous = false,
                   .ordered_by = "key",
                   .fault_sentence = "Quenby could not remove that local vault value."});
  return table;
}

}  // namespace quenby
