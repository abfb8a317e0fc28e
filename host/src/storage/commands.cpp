#include "storage/commands.hpp"

#include "core/command.hpp"
#include "storage/backup_files.hpp"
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

constexpr const char* kCannotWriteBackup = "Quenby could not write the backup file.";

// Parts of backup files on their way in; apart from the vault's, so neither can drop the other's.
storage::StagedWrites& backup_uploads() {
  static storage::StagedWrites uploads(std::size_t{256} << 20);
  return uploads;
}

// Writes one automatic backup file into the folder the user chose and trims the folder to the
// kept count. A long text may come in parts as a vault value does (`upload`, `part`, `parts`);
// nothing touches the folder before the last part.
Result<nlohmann::json> write_backup(const Arguments& args, const HostServices& /*services*/) {
  const auto folder = QUENBY_TRY(args.string("folder"));
  const auto name = QUENBY_TRY(args.string("name"));
  const auto text = QUENBY_TRY(args.text("text"));
  const auto keep = QUENBY_TRY(args.whole_number("keep"));
  // Refused before any part is held; the write checks again, as the folder may change meanwhile.
  QUENBY_CHECK(storage::check_backup_request(folder, name, keep));
  std::optional<std::string> whole;
  if (args.has("upload")) {
    const auto upload = QUENBY_TRY(args.text("upload"));
    const auto part = QUENBY_TRY(args.whole_number("part"));
    const auto parts = QUENBY_TRY(args.whole_number("parts"));
    auto outcome = backup_uploads().take(name, upload, part, parts, text);
    if (!outcome.accepted) return fail(kCannotWriteBackup);
    if (!outcome.complete) return nlohmann::json{{"written", false}};
    whole = std::move(outcome.complete);
  } else {
    backup_uploads().drop(name);
  }
  const auto written =
      QUENBY_TRY(storage::write_backup_file(folder, name, whole ? *whole : text, keep));
  return nlohmann::json{{"written", true}, {"kept", written.kept}, {"removed", written.removed}};
}

// The stored keys that begin with `prefix`: how the interface finds pictures nothing refers to
// any more.
Result<nlohmann::json> list_keys(const Arguments& args, const HostServices& services) {
  const auto prefix = QUENBY_TRY(args.string("prefix"));
  const storage::Vault vault(*services.data_folder, *services.credentials);
  return nlohmann::json(QUENBY_TRY(vault.list_keys(prefix)));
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
  table.push_back({.name = "quenby_write_backup_file",
                   .body = write_backup,
                   .synchronous = false,
                   .ordered_by = "name",
                   .fault_sentence = kCannotWriteBackup});
  table.push_back({.name = "quenby_list_storage_keys",
                   .body = list_keys,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not read the local vault."});
  return table;
}

}  // namespace quenby
