#pragma once
// The provider key store's four commands: save, get, has and remove a key.

#include <vector>

#include "core/command.hpp"

namespace quenby {

std::vector<CommandDefinition> secrets_commands();

}  // namespace quenby
