#include "run/worker_pool.hpp"

#include "core/faults.hpp"

namespace quenby {

WorkerPool::WorkerPool(std::size_t threads) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();  // pending tasks are abandoned, as when the window closes
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::post_in_lane(const std::string& lane, std::function<void()> task) {
  {
    const std::lock_guard lock(lanes_mutex_);
    auto it = lanes_.find(lane);
    if (it != lanes_.end()) {
      // The lane is busy: its runner picks this up after the tasks ahead of it.
      it->second.push_back(std::move(task));
      return;
    }
    lanes_.emplace(lane, std::deque<std::function<void()>>{});
  }
  post([this, lane, first = std::move(task)]() mutable { drain_lane(lane, std::move(first)); });
}

namespace {

// A task that throws is reported and dropped; the thread and its lane go on.
void run_guarded(const std::function<void()>& task) noexcept {
  try {
    task();
  } catch (...) {
    report_fault("a background task");
  }
}

}  // namespace

void WorkerPool::drain_lane(const std::string& lane, std::function<void()> first) {
  std::function<void()> next = std::move(first);
  while (next) {
    run_guarded(next);
    const std::lock_guard lock(lanes_mutex_);
    auto it = lanes_.find(lane);
    if (it->second.empty()) {
      lanes_.erase(it);
      next = nullptr;
    } else {
      next = std::move(it->second.front());
      it->second.pop_front();
    }
  }
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    run_guarded(task);
  }
}

}  // namespace quenby
