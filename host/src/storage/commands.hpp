#pragma once
// The vault's commands: read several values, write one, remove one, list the stored keys.

#include <vector>

#include "core/command.hpp"

namespace quenby {

std::vector<CommandDefinition> storage_commands();

}  // namespace quenby
