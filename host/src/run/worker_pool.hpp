#pragma once
// A small fixed pool of worker threads for the asynchronous commands, with per-key serial
// lanes so writes and removals of one vault key take effect in the order they were issued.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quenby {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> task);
  // Tasks posted with the same lane run one at a time, in the order posted.
  void post_in_lane(const std::string& lane, std::function<void()> task);

 private:
  void work();
  void drain_lane(const std::string& lane, std::function<void()> first);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;

  std::mutex lanes_mutex_;
  std::unordered_map<std::string, std::deque<std::function<void()>>> lanes_;
};

}  // namespace quenby
