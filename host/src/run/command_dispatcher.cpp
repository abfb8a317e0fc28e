/*
 * Looks the command up once and answers unknown and synchronous commands on the calling thread.
 * Every other command is wrapped in a task for the storage or network pool. The task refers to
 * this dispatcher, which must outlive it.
 */
#include "run/command_dispatcher.hpp"

namespace quenby {

void CommandDispatcher::dispatch(std::string name, nlohmann::json args, Reply reply) {
  const CommandDefinition* definition = table_.find(name);
  if (definition == nullptr) {
    reply(unknown_command_reply(name));
    return;
  }
  if (definition->synchronous) {
    reply(table_.run(name, args));
    return;
  }
  // The lane is chosen here, on the issuing thread, so issue order is what counts.
  std::string lane;
  if (!definition->ordered_by.empty() && args.is_object()) {
    const auto it = args.find(definition->ordered_by);
    // Example: ordered_by "path" with args {"path":"a.md"} gives lane "path:a.md"; a missing or
    // non-string value leaves the command without a lane.
    if (it != args.end() && it->is_string()) lane = definition->ordered_by + ":" + it->get<std::string>();
  }
  auto task = [this, name = std::move(name), args = std::move(args), reply = std::move(reply)] {
    reply(table_.run(name, args));
  };
  WorkerPool& pool = definition->workers == Workers::network ? network_ : storage_;
  if (!lane.empty()) {
    pool.post_in_lane(lane, std::move(task));
    return;
  }
  pool.post(std::move(task));
}

}  // namespace quenby
