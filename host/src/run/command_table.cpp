#include "run/command_table.hpp"

#include "ai/commands.hpp"
#include "core/faults.hpp"
#include "external/commands.hpp"
#include "secrets/commands.hpp"
#include "storage/commands.hpp"

namespace quenby {

CommandTable::CommandTable(HostServices services) : services_(services) {
  // Each module lists its own commands; the table is their union, in this order.
  for (auto* list : {&storage_commands, &secrets_commands, &ai_commands, &external_commands}) {
    for (auto& definition : list()) commands_.push_back(std::move(definition));
  }
}

const CommandDefinition* CommandTable::find(std::string_view name) const {
  // Exact, byte-for-byte match: a different letter case is another (unknown) name.
  for (const auto& definition : commands_) {
    if (definition.name == name) return &definition;
  }
  return nullptr;
}

CommandReply unknown_command_reply(std::string_view name) {
  return {.status = ReplyStatus::unknown_command,
          .value = nullptr,
          .message = "Command " + std::string(name) + " not found."};
}

CommandReply CommandTable::run(std::string_view name, const nlohmann::json& args) const {
  const CommandDefinition* definition = find(name);
  if (definition == nullptr) return unknown_command_reply(name);
  // Nothing a body throws crosses this line: it becomes the command's own failure sentence.
  try {
    const Arguments arguments(definition->name, args);
    auto result = definition->body(arguments, services_);
    if (result) return {.status = ReplyStatus::ok, .value = std::move(*result), .message = {}};
    const Failure& failure = result.error();
    return {.status = failure.kind == FailureKind::bad_arguments ? ReplyStatus::bad_arguments
                                                                 : ReplyStatus::failed,
            .value = nullptr,
            .message = failure.message};
  } catch (...) {
    report_fault(definition->name);
    return {.status = ReplyStatus::failed, .value = nullptr, .message = definition->fault_sentence};
  }
}

}  // namespace quenby
