#include "platform/memory_return.hpp"

#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quenby::platform {
namespace {

constexpr auto kQuietPeriod = std::chrono::seconds(2);

// One thread for the whole run, started with the first call and never joined: it holds no
// resource a process exit could leave in a bad state.
struct Trimmer {
  std::mutex mutex;
  std::condition_variable wake;
  std::chrono::steady_clock::time_point due;
  bool pending = false;

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return pending; });
      while (std::chrono::steady_clock::now() < due) wake.wait_until(lock, due);
      pending = false;
      lock.unlock();
      malloc_trim(0);
      lock.lock();
    }
  }
};

}  // namespace

void return_freed_memory_soon() {
  static auto* const trimmer = [] {
    auto* made = new Trimmer();
    std::thread([made] { made->run(); }).detach();
    return made;
  }();
  {
    const std::lock_guard lock(trimmer->mutex);
    trimmer->due = std::chrono::steady_clock::now() + kQuietPeriod;
    trimmer->pending = true;
  }
  trimmer->wake.notify_one();
}

}  // namespace quenby::platform
