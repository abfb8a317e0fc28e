#include "core/command.hpp"
#include "run/command_table.hpp"

namespace quenby {

void add_external_commands(std::vector<CommandSpec>& table) {
  table.push_back({.name = "quenby_open_external_url",
                   .body = [](const Arguments&, const HostServices&) -> Result<nlohmann::json> {
                     return fail("This part of Quenby is not available yet.");
                   },
                   .synchronous = false,
                   .ordered_by = {}});
}

}  // namespace quenby
