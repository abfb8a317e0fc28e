#include "external/commands.hpp"

#include "core/command.hpp"
#include "external/link_opener.hpp"

namespace quenby {
namespace {

Result<nlohmann::json> open_external_url(const Arguments& args, const HostServices& services) {
  const auto url = QUENBY_TRY(args.string("url"));
  if (services.url_opener == nullptr) return fail("Quenby could not open your browser.");
  QUENBY_CHECK(external::open_external_url(url, *services.url_opener));
  return nlohmann::json(nullptr);
}

}  // namespace

std::vector<CommandDefinition> external_commands() {
  std::vector<CommandDefinition> table;
  table.push_back({.name = "quenby_open_external_url",
                   .body = open_external_url,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not open that link."});
  return table;
}

}  // namespace quenby
