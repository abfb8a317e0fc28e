#pragma once
// The per-user credential store: (service, account) -> secret text.
//
// Backends must report `no_entry` only when they are sure the entry does not exist. A store
// that cannot tell (a locked collection, a prompt that timed out) reports `failed`, so callers
// never mistake "could not look" for "nothing there" and create a replacement secret.

#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace quenby::platform {

enum class CredentialError {
  no_entry,  // the store answered and holds no such entry
  failed,    // the store could not answer (locked, timed out, refused, ...)
};

template <class T>
struct CredentialOutcome {
  bool ok = false;
  CredentialError error = CredentialError::failed;
  T value{};
};

struct CredentialEntryId {
  std::string service;
  std::string account;
};

// One opened entry. Reads, writes and deletes are each atomic in the store.
class CredentialEntry {
 public:
  virtual ~CredentialEntry() = default;
  virtual CredentialOutcome<std::string> read() = 0;
  virtual CredentialOutcome<bool> write(std::string_view secret) = 0;
  // Deleting a missing entry reports no_entry.
  virtual CredentialOutcome<bool> remove() = 0;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // nullptr when the store cannot be opened at all (no service, no session bus, ...).
  virtual std::unique_ptr<CredentialEntry> open(const CredentialEntryId& id) = 0;
};

// The platform's own store for the current user (on Linux the Secret Service). Every call is
// bounded in time, including one that waits on an unlock prompt; nothing read is cached.
std::unique_ptr<CredentialStore> make_user_credential_store();

}  // namespace quenby::platform
