#include "storage/staged_writes.hpp"

#include <algorithm>

namespace quenby::storage {

StagedWrites::Outcome StagedWrites::take(std::string_view key, std::string_view upload,
                                         std::int64_t index, std::int64_t count,
                                         std::string_view part) {
  const std::lock_guard lock(mutex_);
  const std::string name(key);
  auto found = uploads_.find(name);
  const auto forget = [&] {
    if (found == uploads_.end()) return;
    held_ -= found->second.text.size();
    uploads_.erase(found);
    found = uploads_.end();
  };
  if (index == 0) forget();
  if (index < 0 || count < 1 || index >= count) {
    forget();
    return {};
  }
  if (index > 0 &&
      (found == uploads_.end() || found->second.id != upload || found->second.next != index)) {
    forget();
    return {};
  }
  if (held_ + part.size() > max_bytes_) {
    forget();
    return {};
  }
  if (found == uploads_.end()) {
    found = uploads_.emplace(name, Upload{.id = std::string(upload), .next = 0, .text = {}}).first;
    // Parts are about the same size: room for all of them at once spares copying the text
    // held so far each time it outgrows its buffer (tens of megabytes for a journal).
    const auto expected = part.size() * static_cast<std::size_t>(count);
    found->second.text.reserve(std::min(expected + expected / 8, max_bytes_ - held_));
  }
  Upload& held = found->second;
  held.text.append(part);
  held_ += part.size();
  held.next = index + 1;
  if (held.next < count) return {.accepted = true, .complete = std::nullopt};
  std::string whole = std::move(held.text);
  held_ -= whole.size();
  uploads_.erase(found);
  return {.accepted = true, .complete = std::move(whole)};
}

void StagedWrites::drop(std::string_view key) {
  const std::lock_guard lock(mutex_);
  const auto found = uploads_.find(std::string(key));
  if (found == uploads_.end()) return;
  held_ -= found->second.text.size();
  uploads_.erase(found);
}

std::size_t StagedWrites::held_bytes() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

StagedWrites& staged_writes() {
  // As much as the serve mode takes in one request body.
  static StagedWrites writes(std::size_t{256} << 20);
  return writes;
}

}  // namespace quenby::storage
