#pragma once
// What one command is: its name, how it runs and its body. Modules describe their commands
// with these records; the command table in `run` collects them.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/arguments.hpp"
#include "core/host_services.hpp"
#include "core/result.hpp"

namespace quenby {

enum class ReplyStatus {
  ok,               // `value` holds the result
  failed,           // `message` is the sentence for the user
  bad_arguments,    // `message` is the argument error
  unknown_command,  // `message` says the command does not exist
};

struct CommandReply {
  ReplyStatus status = ReplyStatus::ok;
  nlohmann::json value;
  std::string message;
};

using CommandBody = std::function<Result<nlohmann::json>(const Arguments&, const HostServices&)>;

// Which worker threads run a command. Commands that wait on the network (a chat reply may take a
// minute, a model download half an hour) have threads of their own, so a vault write never
// queues behind them.
enum class Workers {
  storage,  // the vault, the key store, files and the link opener: short local work
  network,  // the AI gateway and the local model service
};

struct CommandDefinition {
  std::string name;
  CommandBody body;
  // Answered at once on the delivering thread instead of on the worker pool.
  bool synchronous = false;
  // Commands with the same value of this string argument take effect in the order issued.
  std::string ordered_by;
  // The command's own sentence for a fault inside it that nothing else names (an exception from
  // a library, memory running out).
  std::string fault_sentence;
  Workers workers = Workers::storage;
};

}  // namespace quenby
