#pragma once
// The commands the interface can call. Plain C++: a name, a JSON argument object in,
// one JSON value or one sentence out. The window and the serve mode are thin transports over it.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/command.hpp"
#include "core/result.hpp"

namespace quenby {

class CommandTable {
 public:
  explicit CommandTable(HostServices services);

  [[nodiscard]] const CommandDefinition* find(std::string_view name) const;
  [[nodiscard]] const HostServices& services() const { return services_; }
  [[nodiscard]] const std::vector<CommandDefinition>& commands() const { return commands_; }

  // Decodes and runs one command on the calling thread.
  [[nodiscard]] CommandReply run(std::string_view name, const nlohmann::json& args) const;

 private:
  HostServices services_;
  std::vector<CommandDefinition> commands_;
};

CommandReply unknown_command_reply(std::string_view name);

}  // namespace quenby
