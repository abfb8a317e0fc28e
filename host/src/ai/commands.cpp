#include "core/command.hpp"
#include "run/command_table.hpp"

namespace quenby {
namespace {

Result<nlohmann::json> not_available(const Arguments&, const HostServices&) {
  return fail("This part of Quenby is not available yet.");
}

}  // namespace

void add_ai_commands(std::vector<CommandSpec>& table) {
  table.push_back({.name = "quenby_create_ai_approval_token", .body = not_available, .synchronous = true, .ordered_by = {}});
  table.push_back({.name = "quenby_run_approved_ai_request", .body = not_available, .synchronous = false, .ordered_by = {}});
  table.push_back({.name = "quenby_check_ollama", .body = not_available, .synchronous = false, .ordered_by = {}});
  table.push_back({.name = "quenby_pull_ollama_model", .body = not_available, .synchronous = false, .ordered_by = {}});
}

}  // namespace quenby
