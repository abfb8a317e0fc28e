#pragma once
// The link opener's command.

#include <vector>

#include "core/command.hpp"

namespace quenby {

std::vector<CommandDefinition> external_commands();

}  // namespace quenby
