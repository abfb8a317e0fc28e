#pragma once
// An in-memory credential store with switchable faults, for tests and tools.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/credential_store.hpp"

namespace quenby::platform {

class MemoryCredentialStore final : public CredentialStore {
 public:
  struct Faults {
    bool unavailable = false;  // open() fails
    bool locked = false;       // every read, write and delete fails
    bool fail_writes = false;  // writes fail, reads work
    bool fail_deletes = false;
    // How long each read, write and delete takes, as a real store's round trip does; lets
    // tests overlap calls that a store without delay would finish one after another.
    std::chrono::microseconds delay{0};
  };

  std::unique_ptr<CredentialEntry> open(const CredentialEntryId& id) override;

  void set_faults(Faults faults);
  void put(const CredentialEntryId& id, std::string secret);
  std::optional<std::string> peek(const CredentialEntryId& id) const;
  std::size_t size() const;

 private:
  friend class MemoryCredentialEntry;
  void wait_delay() const;
  mutable std::mutex mutex_;
  Faults faults_;
  std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

}  // namespace quenby::platform
