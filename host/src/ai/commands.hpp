#pragma once
// The AI commands: approval tokens, approved requests, and the local model service's check and
// download.

#include <vector>

#include "core/command.hpp"

namespace quenby {

std::vector<CommandDefinition> ai_commands();

}  // namespace quenby
