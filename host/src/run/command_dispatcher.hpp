#pragma once
// Routes one command message: the synchronous command is answered on the calling thread, the
// others run on a worker pool and answer from there (transports hop back to their own thread).
// Commands that wait on the network get a pool of their own when one is given, so a chat that
// never answers or a long model download cannot hold up a vault write.

#include <functional>

#include "run/command_table.hpp"
#include "run/worker_pool.hpp"

namespace quenby {

class CommandDispatcher {
 public:
  using Reply = std::function<void(CommandReply)>;

  // One pool for every command.
  CommandDispatcher(const CommandTable& table, WorkerPool& pool)
      : CommandDispatcher(table, pool, pool) {}
  // Storage commands (and every command not marked as waiting on the network) on `storage`,
  // network commands on `network`.
  CommandDispatcher(const CommandTable& table, WorkerPool& storage, WorkerPool& network)
      : table_(table), storage_(storage), network_(network) {}

  void dispatch(std::string name, nlohmann::json args, Reply reply);

 private:
  const CommandTable& table_;
  WorkerPool& storage_;
  WorkerPool& network_;
};

}  // namespace quenby
