/*
 * Keeps secrets in a map keyed by service and account under one mutex, and hands out entries that
 * read, write or remove one key. Each entry call sleeps the configured delay, then checks the
 * fault switches under the lock before touching the map. put, peek and size reach the map
 * directly, with no faults or delay.
 */
#include "platform/memory/memory_credential_store.hpp"

#include <thread>

namespace quenby::platform {

class MemoryCredentialEntry final : public CredentialEntry {
 public:
  // Copies service and account into its own key, so entries opened for the same pair share one
  // secret; the store must outlive every entry.
  MemoryCredentialEntry(MemoryCredentialStore& store, CredentialEntryId id)
      : store_(store), key_(std::move(id.service), std::move(id.account)) {}

  CredentialOutcome<std::string> read() override {
    // Sleeping before taking the lock lets delayed calls overlap instead of queuing on the mutex.
    store_.wait_delay();
    const std::lock_guard lock(store_.mutex_);
    if (store_.faults_.locked) return {};
    const auto it = store_.secrets_.find(key_);
    // A missing key gives no_entry, while a locked store gives an empty outcome instead.
    if (it == store_.secrets_.end()) return {.ok = false, .error = CredentialError::no_entry};
    return {.ok = true, .value = it->second};
  }

  CredentialOutcome<bool> write(std::string_view secret) override {
    store_.wait_delay();
    const std::lock_guard lock(store_.mutex_);
    if (store_.faults_.locked || store_.faults_.fail_writes) return {};
    store_.secrets_[key_] = std::string(secret);
    return {.ok = true, .value = true};
  }

  CredentialOutcome<bool> remove() override {
    store_.wait_delay();
    const std::lock_guard lock(store_.mutex_);
    if (store_.faults_.locked || store_.faults_.fail_deletes) return {};
    // erase returns 0 for an absent key, so a second remove of the same entry reports no_entry.
    if (store_.secrets_.erase(key_) == 0) return {.ok = false, .error = CredentialError::no_entry};
    return {.ok = true, .value = true};
  }

 private:
  MemoryCredentialStore& store_;
  std::pair<std::string, std::string> key_;
};

std::unique_ptr<CredentialEntry> MemoryCredentialStore::open(const CredentialEntryId& id) {
  {
    const std::lock_guard lock(mutex_);
    if (faults_.unavailable) return nullptr;
  }
  return std::make_unique<MemoryCredentialEntry>(*this, id);
}

void MemoryCredentialStore::wait_delay() const {
  std::chrono::microseconds delay{};
  {
    const std::lock_guard lock(mutex_);
    delay = faults_.delay;
  }
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
}

void MemoryCredentialStore::set_faults(Faults faults) {
  const std::lock_guard lock(mutex_);
  faults_ = faults;
}

void MemoryCredentialStore::put(const CredentialEntryId& id, std::string secret) {
  const std::lock_guard lock(mutex_);
  secrets_[{id.service, id.account}] = std::move(secret);
}

std::optional<std::string> MemoryCredentialStore::peek(const CredentialEntryId& id) const {
  const std::lock_guard lock(mutex_);
  const auto it = secrets_.find({id.service, id.account});
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

std::size_t MemoryCredentialStore::size() const {
  const std::lock_guard lock(mutex_);
  return secrets_.size();
}

}  // namespace quenby::platform
