/*
 * Holds the parts of each key's unfinished upload in memory and returns the joined text when the
 * last part arrives. take is the entry point. Part 0 creates an Upload and charges its fixed cost,
 * and each later part must match the held name, count and next index. Every part's bytes are added
 * to held_, and forget later subtracts the upload's whole cost. A watcher thread, started by the
 * first upload still waiting for parts, sleeps until the oldest upload is due and then calls
 * drop_idle; the destructor sets stopping_ and joins it. All shared state is guarded by mutex_,
 * which forget expects held.
 */
#include "storage/staged_writes.hpp"

#include <algorithm>

#include "platform/memory_return.hpp"

namespace quenby::storage {
namespace {

// The cost charged for an upload: key, name and text bytes plus fixed overhead. forget recomputes
// it from the bytes gathered so far, which matches what take added part by part.
std::size_t upload_cost(const std::string& key, const std::string& id, std::size_t text) {
  return key.size() + id.size() + text + StagedWrites::kUploadOverheadBytes;
}

}  // namespace

StagedWrites::StagedWrites(std::size_t max_bytes, std::chrono::milliseconds idle_limit)
    : max_bytes_(max_bytes), idle_limit_(idle_limit) {}

StagedWrites::~StagedWrites() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void StagedWrites::forget(Uploads::iterator found) {
  held_ -= upload_cost(found->first, found->second.id, found->second.bytes);
  uploads_.erase(found);
}

StagedWrites::Outcome StagedWrites::take(std::string_view key, std::string_view upload,
                                         std::int64_t index, std::int64_t count,
                                         std::string_view part) {
  std::unique_lock lock(mutex_);
  const std::string name(key);
  auto found = uploads_.find(name);
  const auto refuse = [&]() -> Outcome {
    if (found != uploads_.end()) forget(found);
    return {};
  };
  if (index < 0 || count < 1 || index >= count || upload.empty() ||
      upload.size() > kMaxUploadNameBytes) {
    return refuse();
  }
  // Part 0 always restarts, even with the same name as the upload already held for the key.
  if (index == 0) {
    if (found != uploads_.end()) forget(found);
    const std::size_t cost = upload_cost(name, std::string(upload), part.size());
    // A refused first part leaves no upload behind, since the old one for the key was already
    // forgotten.
    if (held_ + cost > max_bytes_) return {};
    found = uploads_
                .emplace(name, Upload{.id = std::string(upload),
                                      .next = 0,
                                      .count = count,
                                      .parts = {},
                                      .bytes = 0,
                                      .last_part = Clock::now()})
                .first;
    // Only the fixed share is charged here; the part's own bytes are added below, as for any later
    // part. For example, key 10, name 6 and part 100 give cost 372: held_ grows by 272 here and by
    // 100 below.
    held_ += cost - part.size();
  } else {
    if (found == uploads_.end()) return {};
    const Upload& held = found->second;
    // A repeated, skipped or foreign part ends the upload, so no later part can continue it.
    if (held.id != upload || held.count != count || held.next != index) return refuse();
    if (held_ + part.size() > max_bytes_) return refuse();
  }
  Upload& held = found->second;
  held.parts.emplace_back(part);
  held.bytes += part.size();
  held_ += part.size();
  held.next = index + 1;
  held.last_part = Clock::now();
  if (held.next < count) {
    // Started once and then kept running: it loops until the destructor sets stopping_.
    if (!watcher_.joinable()) watcher_ = std::thread([this] { watch_idle(); });
    lock.unlock();
    // The watcher may be waiting with no uploads or on a later deadline; waking it makes it
    // recompute the oldest.
    wake_.notify_all();
    return {.accepted = true, .complete = std::nullopt};
  }
  // The parts and the byte total are taken before forget erases the entry that held refers to.
  std::vector<std::string> parts = std::move(held.parts);
  std::string whole;
  whole.reserve(held.bytes);
  forget(found);
  lock.unlock();
  // Each part goes as soon as it is copied, so the text is not held twice over.
  for (std::string& piece : parts) {
    whole.append(piece);
    std::string().swap(piece);
  }
  return {.accepted = true, .complete = std::move(whole)};
}

void StagedWrites::drop(std::string_view key) {
  const std::lock_guard lock(mutex_);
  const auto found = uploads_.find(std::string(key));
  if (found != uploads_.end()) forget(found);
}

void StagedWrites::drop_idle(Clock::time_point now) {
  bool dropped = false;
  {
    const std::lock_guard lock(mutex_);
    for (auto it = uploads_.begin(); it != uploads_.end();) {
      // Advanced before any erase, so the loop iterator stays valid.
      auto current = it++;
      if (now - current->second.last_part < idle_limit_) continue;
      forget(current);
      dropped = true;
    }
  }
  // Called only after the lock is released.
  if (dropped) platform::return_freed_memory_soon();
}

void StagedWrites::watch_idle() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (uploads_.empty()) {
      // With nothing held there is no deadline; take notifies when a part arrives and the
      // destructor notifies on stop.
      wake_.wait(lock);
      continue;
    }
    auto oldest = Clock::time_point::max();
    for (const auto& [key, upload] : uploads_) oldest = std::min(oldest, upload.last_part);
    const auto due = oldest + idle_limit_;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    // drop_idle takes the mutex itself, so the lock is released around the call.
    lock.unlock();
    drop_idle(Clock::now());
    lock.lock();
  }
}

std::size_t StagedWrites::held_bytes() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

std::size_t StagedWrites::upload_count() const {
  const std::lock_guard lock(mutex_);
  return uploads_.size();
}

StagedWrites& staged_writes() {
  // As much as the serve mode takes in one request body.
  static StagedWrites writes(std::size_t{256} << 20);
  return writes;
}

}  // namespace quenby::storage
