#include "external/commands.hpp"

#include "core/command.hpp"
#include "external/link_opener.hpp"
#include "platform/folder_chooser.hpp"

namespace quenby {
namespace {

Result<nlohmann::json> open_external_url(const Arguments& args, const HostServices& services) {
  const auto url = QUENBY_TRY(args.string("url"));
  if (services.url_opener == nullptr) return fail("Quenby could not open your browser.");
  QUENBY_CHECK(external::open_external_url(url, *services.url_opener));
  return nlohmann::json(nullptr);
}

// Where automatic backups go. `action` "check" only says whether this host has a chooser (the
// window has, the serve mode has not); "choose" shows it and waits for the user's answer.
Result<nlohmann::json> choose_backup_folder(const Arguments& args, const HostServices& services) {
  const auto action = QUENBY_TRY(args.string("action"));
  if (action != "check" && action != "choose") return bad_arguments("Unknown action: " + action);
  const bool available = services.folder_chooser != nullptr;
  nlohmann::json out = {{"available", available}, {"folder", nullptr}};
  if (action == "check" || !available) return out;
  std::string start;
  if (args.has("current")) start = QUENBY_TRY(args.string("current"));
  if (auto folder = services.folder_chooser->choose("Choose a folder for backups", start)) {
    out["folder"] = std::move(*folder);
  }
  return out;
}

}  // namespace

std::vector<CommandDefinition> external_commands() {
  std::vector<CommandDefinition> table;
  table.push_back({.name = "quenby_open_external_url",
                   .body = open_external_url,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not open that link."});
  table.push_back({.name = "quenby_choose_backup_folder",
                   .body = choose_backup_folder,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not show the folder chooser.",
                   // It waits on the user, for as long as the chooser stays open.
                   .workers = Workers::network});
  return table;
}

}  // namespace quenby
