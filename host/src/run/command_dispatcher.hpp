#pragma once
// Routes one command message: the synchronous command is answered on the calling thread, the
// others run on the worker pool and answer from there (transports hop back to their own thread).

#include <functional>

#include "run/command_table.hpp"
#include "run/worker_pool.hpp"

namespace quenby {

class CommandDispatcher {
 public:
  using Reply = std::function<void(CommandReply)>;

  CommandDispatcher(const CommandTable& table, WorkerPool& pool) : table_(table), pool_(pool) {}

  void dispatch(std::string name, nlohmann::json args, Reply reply);

 private:
  const CommandTable& table_;
  WorkerPool& pool_;
};

}  // namespace quenby
