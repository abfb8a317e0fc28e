#include "platform/linux/secret_service_store.hpp"

// The D-Bus path calls (search, read, unlock and delete by object path) are in the "unstable"
// part of the API, which has been stable in practice for a decade.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quenby::platform {
namespace {

// --- RAII for the GLib handles used here -------------------------------------------------

struct ErrorSlot {
  GError* error = nullptr;
  ErrorSlot() = default;
  ErrorSlot(const ErrorSlot&) = delete;
  ErrorSlot& operator=(const ErrorSlot&) = delete;
  ~ErrorSlot() { clear(); }
  void clear() {
    if (error != nullptr) g_error_free(error);
    error = nullptr;
  }
  GError** out() {
    clear();
    return &error;
  }
  explicit operator bool() const { return error != nullptr; }
  const GError* operator->() const { return error; }
};

struct PathList {
  gchar** paths = nullptr;
  PathList() = default;
  PathList(const PathList&) = delete;
  PathList& operator=(const PathList&) = delete;
  ~PathList() { g_strfreev(paths); }
  [[nodiscard]] bool empty() const { return paths == nullptr || paths[0] == nullptr; }
};

struct Attributes {
  GHashTable* table;
  Attributes(const std::string& service, const std::string& account)
      : table(g_hash_table_new(g_str_hash, g_str_equal)) {
    // The table borrows the strings; they outlive it as members of the entry.
    g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  ~Attributes() { g_hash_table_unref(table); }
};

const SecretSchema* credential_schema() {
  static const SecretSchema schema = {"com.wrenfield.quenby.Credential",
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
                                      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// Reads a D-Bus property afresh (no proxy cache, which may be stale).
GVariant* read_property(SecretService* service, const char* path, const char* interface,
                        const char* name, GCancellable* cancellable, ErrorSlot& error) {
  GDBusConnection* bus = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
  GVariant* reply = g_dbus_connection_call_sync(
      bus, g_dbus_proxy_get_name(G_DBUS_PROXY(service)), path, "org.freedesktop.DBus.Properties",
      "Get", g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
      -1, cancellable, error.out());
  if (reply == nullptr) return nullptr;
  GVariant* inner = nullptr;
  g_variant_get(reply, "(v)", &inner);
  g_variant_unref(reply);
  return inner;
}

// --- The connection and the thread that owns it ---------------------------------------------

// One Secret Service connection with its session, kept for the life of the store. Only the
// owning thread touches it. A lookup then costs its D-Bus round trips and nothing more: no new
// connection, no session negotiation, no item proxies.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { reset(); }

  // The service, opened now if there is none or the one we had went away (the daemon ended or
  // was restarted, so its session is gone with it).
  SecretService* service(GCancellable* cancellable) {
    if (service_ != nullptr && !still_served()) reset();
    if (service_ == nullptr) {
      ErrorSlot error;
      service_ = static_cast<SecretService*>(secret_service_open_sync(
          SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, error.out()));
      if (service_ != nullptr) {
        gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service_));
        owner_ = owner != nullptr ? owner : "";
        g_free(owner);
      }
    }
    return service_;
  }

  [[nodiscard]] bool is_open() const { return service_ != nullptr; }
  [[nodiscard]] SecretService* current() const { return service_; }

  // Drops the connection; the next call opens a new one.
  void reset() {
    if (service_ != nullptr) g_object_unref(service_);
    service_ = nullptr;
    owner_.clear();
    item_paths_.clear();
  }

  // Where an entry's item was found last on this connection. Only the place is remembered,
  // never the secret: each read still asks the service, which refuses a locked item, and a
  // remembered place that no longer answers is searched for again.
  [[nodiscard]] const std::string* remembered(const CredentialEntryId& id) const {
    const auto it = item_paths_.find(entry_key(id));
    return it == item_paths_.end() ? nullptr : &it->second;
  }
  void remember(const CredentialEntryId& id, std::string path) {
    item_paths_[entry_key(id)] = std::move(path);
  }
  void forget(const CredentialEntryId& id) { item_paths_.erase(entry_key(id)); }

 private:
  // The proxy follows the bus name's owner as long as the owning thread's main context runs.
  [[nodiscard]] bool still_served() const {
    GDBusConnection* bus = g_dbus_proxy_get_connection(G_DBUS_PROXY(service_));
    if (bus == nullptr || g_dbus_connection_is_closed(bus)) return false;
    gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service_));
    const bool same = owner != nullptr && owner_ == owner;
    g_free(owner);
    return same;
  }

  static std::string entry_key(const CredentialEntryId& id) {
    return id.service + std::string(1, '\0') + id.account;
  }

  SecretService* service_ = nullptr;
  std::string owner_;
  std::map<std::string, std::string> item_paths_;
};

// The thread that owns the connection. It runs its own GLib main context, so the connection's
// signals (the service's name changing hands) are delivered while it waits; every store call
// is handed to it and runs there, one at a time.
class ServiceThread {
 public:
  explicit ServiceThread(std::chrono::milliseconds timeout)
      : timeout_(timeout), context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      connection_.reset();
      g_main_context_pop_thread_default(context_);
    });
  }
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;
  ~ServiceThread() {
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  // What a call does on the owning thread. `broken` is set when the connection failed under it
  // (rather than the store answering), so the call is tried once more on a new connection.
  template <class T>
  using Operation = std::function<CredentialOutcome<T>(Connection&, GCancellable*, bool& broken)>;

  // Runs `operation` on the owning thread and waits for it at most the time limit, which covers
  // waiting for earlier calls and any unlock prompt. A call that runs out of time is cancelled
  // (or never started) and reports a failure.
  template <class T>
  CredentialOutcome<T> call(Operation<T> operation) {
    auto job = std::make_shared<Job<T>>();
    job->operation = std::move(operation);
    job->cancellable = g_cancellable_new();
    g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto& pending = *static_cast<PendingJob*>(data);
          ServiceThread& owner = *pending.thread;
          pending.run(owner.connection_);
          owner.connected_.store(owner.connection_.is_open(), std::memory_order_release);
          return G_SOURCE_REMOVE;
        },
        new PendingJob{this, [job](Connection& connection) { job->run(connection); }},
        [](gpointer data) { delete static_cast<PendingJob*>(data); });

    std::unique_lock lock(job->mutex);
    if (!job->finished.wait_for(lock, timeout_, [&job] { return job->done; })) {
      g_cancellable_cancel(job->cancellable);
      return {};
    }
    return std::move(job->outcome);
  }

  // Whether a connection is open; a call made without one opens it first.
  bool connect() {
    if (connected_.load(std::memory_order_acquire)) return true;
    return call<bool>([](Connection& connection, GCancellable*, bool&) -> CredentialOutcome<bool> {
             if (connection.current() == nullptr) return {};
             return {.ok = true, .value = true};
           })
        .ok;
  }

 private:
  struct PendingJob {
    ServiceThread* thread;
    std::function<void(Connection&)> run;
  };

  template <class T>
  struct Job {
    Operation<T> operation;
    GCancellable* cancellable = nullptr;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    CredentialOutcome<T> outcome;

    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { g_object_unref(cancellable); }

    void run(Connection& connection) {
      CredentialOutcome<T> result;
      if (!g_cancellable_is_cancelled(cancellable)) result = attempt(connection, true);
      const std::lock_guard lock(mutex);
      outcome = std::move(result);
      done = true;
      finished.notify_one();
    }

    CredentialOutcome<T> attempt(Connection& connection, bool may_retry) {
      SecretService* service = connection.service(cancellable);
      bool broken = service == nullptr;
      CredentialOutcome<T> result = operation(connection, cancellable, broken);
      if (!broken || g_cancellable_is_cancelled(cancellable)) return result;
      connection.reset();
      if (!may_retry || service == nullptr) return result;
      return attempt(connection, false);
    }
  };

  std::chrono::milliseconds timeout_;
  GMainContext* context_;
  GMainLoop* loop_;
  Connection connection_;               // touched only on the owning thread
  std::atomic<bool> connected_{false};  // whether the owning thread holds a connection
  std::thread thread_;
};

// --- The store's calls, each run on the owning thread -----------------------------------------

// Paths of the items with these attributes, unlocked and locked ones apart.
bool search(SecretService* service, const CredentialEntryId& id, GCancellable* cancellable,
            PathList& unlocked, PathList& locked, bool& broken) {
  const Attributes attrs(id.service, id.account);
  ErrorSlot error;
  const gboolean found = secret_service_search_for_dbus_paths_sync(
      service, credential_schema(), attrs.table, cancellable, &unlocked.paths, &locked.paths,
      error.out());
  if (found == FALSE && error) {
    broken = true;
    return false;
  }
  return true;
}

// Unlocks the given paths (the desktop may prompt); false unless every one was unlocked.
bool unlock(SecretService* service, const gchar* const* paths, GCancellable* cancellable,
            bool& broken) {
  std::size_t wanted = 0;
  while (paths[wanted] != nullptr) ++wanted;
  if (wanted == 0) return true;
  ErrorSlot error;
  gchar** unlocked = nullptr;
  const gint count = secret_service_unlock_dbus_paths_sync(
      service, const_cast<const gchar**>(paths), cancellable, &unlocked, error.out());
  g_strfreev(unlocked);
  if (error) {
    // A dismissed or refused prompt is the store's answer, not a broken connection.
    broken = error->domain != SECRET_ERROR;
    return false;
  }
  return count >= 0 && static_cast<std::size_t>(count) >= wanted;
}

// An empty search may only mean the item sits in a locked collection that the service does
// not search. Unlocks every locked collection (the desktop prompts) or gives up; "nothing
// there" is believed only when nothing is locked. `unlocked_any` tells whether to search again.
bool unlock_all_collections(SecretService* service, GCancellable* cancellable, bool& unlocked_any,
                            bool& broken) {
  ErrorSlot error;
  GVariant* collections =
      read_property(service, g_dbus_proxy_get_object_path(G_DBUS_PROXY(service)),
                    "org.freedesktop.Secret.Service", "Collections", cancellable, error);
  if (collections == nullptr) {
    broken = true;
    return false;
  }
  std::vector<std::string> locked;
  bool ok = g_variant_is_of_type(collections, G_VARIANT_TYPE_OBJECT_PATH_ARRAY);
  if (ok) {
    GVariantIter iter;
    g_variant_iter_init(&iter, collections);
    const gchar* path = nullptr;
    while (ok && g_variant_iter_next(&iter, "&o", &path)) {
      GVariant* is_locked = read_property(service, path, "org.freedesktop.Secret.Collection",
                                          "Locked", cancellable, error);
      if (is_locked == nullptr) {
        broken = true;
        ok = false;
        break;
      }
      if (!g_variant_is_of_type(is_locked, G_VARIANT_TYPE_BOOLEAN)) {
        ok = false;
      } else if (g_variant_get_boolean(is_locked) != FALSE) {
        locked.emplace_back(path);
      }
      g_variant_unref(is_locked);
    }
  }
  g_variant_unref(collections);
  if (!ok) return false;
  if (locked.empty()) return true;
  std::vector<const gchar*> paths;
  for (const auto& path : locked) paths.push_back(path.c_str());
  paths.push_back(nullptr);
  if (!unlock(service, paths.data(), cancellable, broken)) return false;
  unlocked_any = true;
  return true;
}

// Finds the entry's items, unlocking what must be unlocked. No paths and `ok` means no entry.
bool find_items(SecretService* service, const CredentialEntryId& id, GCancellable* cancellable,
                std::vector<std::string>& out, bool& broken) {
  PathList unlocked;
  PathList locked;
  if (!search(service, id, cancellable, unlocked, locked, broken)) return false;
  if (unlocked.empty() && locked.empty()) {
    bool unlocked_any = false;
    if (!unlock_all_collections(service, cancellable, unlocked_any, broken)) return false;
    if (!unlocked_any) return true;
    g_strfreev(unlocked.paths);
    g_strfreev(locked.paths);
    unlocked.paths = nullptr;
    locked.paths = nullptr;
    if (!search(service, id, cancellable, unlocked, locked, broken)) return false;
  }
  if (!locked.empty() && !unlock(service, locked.paths, cancellable, broken)) return false;
  for (gchar** p = unlocked.paths; p != nullptr && *p != nullptr; ++p) out.emplace_back(*p);
  for (gchar** p = locked.paths; p != nullptr && *p != nullptr; ++p) out.emplace_back(*p);
  return true;
}

// The secret of the item at `path`, asked of the service directly: one round trip.
CredentialOutcome<std::string> secret_at(SecretService* service, const std::string& path,
                                         GCancellable* cancellable, bool& broken) {
  GDBusProxy* proxy = G_DBUS_PROXY(service);
  const gchar* session = secret_service_get_session_dbus_path(service);
  if (session == nullptr) {
    broken = true;
    return {};
  }
  const gchar* paths[] = {path.c_str(), nullptr};
  ErrorSlot error;
  GVariant* reply = g_dbus_connection_call_sync(
      g_dbus_proxy_get_connection(proxy), g_dbus_proxy_get_name(proxy),
      g_dbus_proxy_get_object_path(proxy), "org.freedesktop.Secret.Service", "GetSecrets",
      g_variant_new("(@aoo)", g_variant_new_objv(paths, 1), session),
      G_VARIANT_TYPE("(a{o(oayays)})"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable, error.out());
  if (reply == nullptr) {
    broken = error && error->domain != SECRET_ERROR;
    return {};
  }
  GVariant* secrets = g_variant_get_child_value(reply, 0);
  GVariant* encoded = g_variant_lookup_value(secrets, path.c_str(), G_VARIANT_TYPE("(oayays)"));
  SecretValue* value =
      encoded != nullptr ? secret_service_decode_dbus_secret(service, encoded) : nullptr;
  if (encoded != nullptr) g_variant_unref(encoded);
  g_variant_unref(secrets);
  g_variant_unref(reply);
  if (value == nullptr) return {};  // a locked item is left out of the answer
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  std::string secret(bytes, length);
  secret_value_unref(value);
  return {.ok = true, .value = std::move(secret)};
}

CredentialOutcome<std::string> read_secret(Connection& connection, const CredentialEntryId& id,
                                           GCancellable* cancellable, bool& broken) {
  SecretService* service = connection.current();
  if (service == nullptr) return {};
  // Where the item was last time: one round trip when it is still there and unlocked.
  if (const std::string* path = connection.remembered(id)) {
    bool ignored = false;
    auto outcome = secret_at(service, *path, cancellable, ignored);
    if (outcome.ok) return outcome;
    connection.forget(id);
    if (g_cancellable_is_cancelled(cancellable) != FALSE) return {};
  }
  std::vector<std::string> items;
  if (!find_items(service, id, cancellable, items, broken)) return {};
  if (items.empty()) return {.ok = false, .error = CredentialError::no_entry};
  auto outcome = secret_at(service, items.front(), cancellable, broken);
  if (outcome.ok) connection.remember(id, items.front());
  return outcome;
}

CredentialOutcome<bool> write_secret(Connection& connection, const CredentialEntryId& id,
                                     std::string_view secret, GCancellable* cancellable,
                                     bool& broken) {
  SecretService* service = connection.current();
  if (service == nullptr) return {};
  connection.forget(id);
  const Attributes attrs(id.service, id.account);
  SecretValue* value =
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  const std::string label = id.service + " (" + id.account + ")";
  ErrorSlot error;
  const gboolean stored = secret_service_store_sync(service, credential_schema(), attrs.table,
                                                    SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                                    cancellable, error.out());
  secret_value_unref(value);
  if (stored == FALSE || error) {
    broken = error && error->domain != SECRET_ERROR;
    return {};
  }
  return {.ok = true, .value = true};
}

CredentialOutcome<bool> delete_secret(Connection& connection, const CredentialEntryId& id,
                                      GCancellable* cancellable, bool& broken) {
  SecretService* service = connection.current();
  if (service == nullptr) return {};
  connection.forget(id);
  std::vector<std::string> items;
  if (!find_items(service, id, cancellable, items, broken)) return {};
  if (items.empty()) return {.ok = false, .error = CredentialError::no_entry};
  for (const auto& path : items) {
    ErrorSlot error;
    if (secret_service_delete_item_dbus_path_sync(service, path.c_str(), cancellable,
                                                  error.out()) == FALSE) {
      broken = error && error->domain != SECRET_ERROR;
      return {};
    }
  }
  return {.ok = true, .value = true};
}

class SecretServiceEntry final : public CredentialEntry {
 public:
  SecretServiceEntry(std::shared_ptr<ServiceThread> thread, CredentialEntryId id)
      : thread_(std::move(thread)), id_(std::move(id)) {}

  // The calls carry copies of what they need: one that runs out of time may still be running
  // on the owning thread after this entry and its caller are gone.
  CredentialOutcome<std::string> read() override {
    return thread_->call<std::string>(
        [id = id_](Connection& connection, GCancellable* cancellable, bool& broken) {
          return read_secret(connection, id, cancellable, broken);
        });
  }

  CredentialOutcome<bool> write(std::string_view secret) override {
    return thread_->call<bool>([id = id_, text = std::string(secret)](Connection& connection,
                                                                      GCancellable* cancellable,
                                                                      bool& broken) mutable {
      auto outcome = write_secret(connection, id, text, cancellable, broken);
      std::fill(text.begin(), text.end(), '\0');
      return outcome;
    });
  }

  CredentialOutcome<bool> remove() override {
    return thread_->call<bool>(
        [id = id_](Connection& connection, GCancellable* cancellable, bool& broken) {
          return delete_secret(connection, id, cancellable, broken);
        });
  }

 private:
  std::shared_ptr<ServiceThread> thread_;
  CredentialEntryId id_;
};

class SecretServiceStore final : public CredentialStore {
 public:
  explicit SecretServiceStore(std::chrono::milliseconds timeout)
      : thread_(std::make_shared<ServiceThread>(timeout)) {}

  std::unique_ptr<CredentialEntry> open(const CredentialEntryId& id) override {
    if (!thread_->connect()) return nullptr;
    return std::make_unique<SecretServiceEntry>(thread_, id);
  }

 private:
  std::shared_ptr<ServiceThread> thread_;
};

}  // namespace

std::unique_ptr<CredentialStore> make_secret_service_store(std::chrono::milliseconds timeout) {
  return std::make_unique<SecretServiceStore>(timeout);
}

std::unique_ptr<CredentialStore> make_user_credential_store() {
  return make_secret_service_store();
}

}  // namespace quenby::platform
