#pragma once
// The vault's three commands: read several values, write one, remove one.

#include <vector>

#include "core/command.hpp"

namespace quenby {

std::vector<CommandDefinition> storage_commands();

}  // namespace quenby
