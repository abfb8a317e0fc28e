#include "platform/linux/secret_service_store.hpp"

// The D-Bus path calls (unlocking by collection path) are in the "unstable" part of the API,
// which has been stable in practice for a decade.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quenby::platform {
namespace {

// --- RAII for the GLib handles used here -------------------------------------------------

template <class T>
struct GObjectPtr {
  T* ptr = nullptr;
  GObjectPtr() = default;
  explicit GObjectPtr(T* p) : ptr(p) {}
  GObjectPtr(const GObjectPtr&) = delete;
  GObjectPtr& operator=(const GObjectPtr&) = delete;
  GObjectPtr(GObjectPtr&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
  ~GObjectPtr() {
    if (ptr != nullptr) g_object_unref(ptr);
  }
  T* get() const { return ptr; }
  explicit operator bool() const { return ptr != nullptr; }
};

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
};

struct ItemList {
  GList* list = nullptr;
  ItemList() = default;
  explicit ItemList(GList* l) : list(l) {}
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;
  ~ItemList() { g_list_free_full(list, g_object_unref); }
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
  static const SecretSchema schema = {
      "com.wrenfield.quenby.Credential",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Cancels a call that outlives its time limit: a fresh keyring can sit on a password prompt
// forever, and a worker must never hang on it.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit) : cancellable_(g_cancellable_new()) {
    watcher_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
        g_cancellable_cancel(cancellable_);
      }
    });
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  ~Deadline() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    watcher_.join();
    g_object_unref(cancellable_);
  }
  GCancellable* cancellable() const { return cancellable_; }

 private:
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread watcher_;
};

// Reads a D-Bus property afresh (no proxy cache, which may be stale).
bool collection_is_locked(SecretService* service, const char* path, GCancellable* cancellable,
                          bool& locked) {
  GDBusConnection* bus = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
  ErrorSlot error;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, g_dbus_proxy_get_name(G_DBUS_PROXY(service)), path, "org.freedesktop.DBus.Properties",
      "Get", g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable, error.out());
  if (reply == nullptr) return false;
  GVariant* inner = nullptr;
  g_variant_get(reply, "(v)", &inner);
  const bool ok = inner != nullptr && g_variant_is_of_type(inner, G_VARIANT_TYPE_BOOLEAN);
  if (ok) locked = g_variant_get_boolean(inner) != FALSE;
  if (inner != nullptr) g_variant_unref(inner);
  g_variant_unref(reply);
  return ok;
}

// Paths of every collection the service has, read afresh.
bool collection_paths(SecretService* service, GCancellable* cancellable,
                      std::vector<std::string>& out) {
  GDBusConnection* bus = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
  ErrorSlot error;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, g_dbus_proxy_get_name(G_DBUS_PROXY(service)), g_dbus_proxy_get_object_path(G_DBUS_PROXY(service)),
      "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.freedesktop.Secret.Service", "Collections"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NONE, -1, cancellable, error.out());
  if (reply == nullptr) return false;
  GVariant* inner = nullptr;
  g_variant_get(reply, "(v)", &inner);
  bool ok = inner != nullptr && g_variant_is_of_type(inner, G_VARIANT_TYPE_OBJECT_PATH_ARRAY);
  if (ok) {
    GVariantIter iter;
    g_variant_iter_init(&iter, inner);
    const gchar* path = nullptr;
    while (g_variant_iter_next(&iter, "&o", &path)) out.emplace_back(path);
  }
  if (inner != nullptr) g_variant_unref(inner);
  g_variant_unref(reply);
  return ok;
}

class SecretServiceEntry final : public CredentialEntry {
 public:
  SecretServiceEntry(CredentialEntryId id, std::chrono::milliseconds timeout)
      : id_(std::move(id)), timeout_(timeout) {}

  CredentialOutcome<std::string> read() override {
    const Deadline deadline(timeout_);
    auto service = connect(deadline.cancellable());
    if (!service) return {};
    ItemList items;
    if (!search(service.get(), deadline.cancellable(), items)) return {};
    if (items.list == nullptr) {
      // An empty answer may only mean the matching item sits in a locked collection that the
      // service does not search. Unlock every locked collection (the desktop prompts) or give
      // up; "nothing there" is only believed when nothing is locked.
      bool unlocked_any = false;
      if (!unlock_all_collections(service.get(), deadline.cancellable(), unlocked_any)) return {};
      if (unlocked_any && !search(service.get(), deadline.cancellable(), items)) return {};
      if (items.list == nullptr) return {.ok = false, .error = CredentialError::no_entry};
    }
    auto* item = static_cast<SecretItem*>(items.list->data);
    if (secret_item_get_locked(item)) return {};
    SecretValue* value = secret_item_get_secret(item);
    if (value == nullptr) return {};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string secret(bytes, length);
    secret_value_unref(value);
    return {.ok = true, .value = std::move(secret)};
  }

  CredentialOutcome<bool> write(std::string_view secret) override {
    const Deadline deadline(timeout_);
    auto service = connect(deadline.cancellable());
    if (!service) return {};
    const Attributes attrs(id_.service, id_.account);
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const std::string label = id_.service + " (" + id_.account + ")";
    ErrorSlot error;
    const gboolean stored =
        secret_service_store_sync(service.get(), credential_schema(), attrs.table, SECRET_COLLECTION_DEFAULT,
                                  label.c_str(), value, deadline.cancellable(), error.out());
    secret_value_unref(value);
    if (stored == FALSE || error) return {};
    return {.ok = true, .value = true};
  }

  CredentialOutcome<bool> remove() override {
    const Deadline deadline(timeout_);
    auto service = connect(deadline.cancellable());
    if (!service) return {};
    ItemList items;
    if (!search(service.get(), deadline.cancellable(), items)) return {};
    if (items.list == nullptr) {
      bool unlocked_any = false;
      if (!unlock_all_collections(service.get(), deadline.cancellable(), unlocked_any)) return {};
      if (unlocked_any && !search(service.get(), deadline.cancellable(), items)) return {};
      if (items.list == nullptr) return {.ok = false, .error = CredentialError::no_entry};
    }
    for (GList* l = items.list; l != nullptr; l = l->next) {
      auto* item = static_cast<SecretItem*>(l->data);
      ErrorSlot error;
      if (secret_item_delete_sync(item, deadline.cancellable(), error.out()) == FALSE) return {};
    }
    return {.ok = true, .value = true};
  }

  static GObjectPtr<SecretService> connect(GCancellable* cancellable) {
    // A private connection object each time: the shared one keeps cached properties that are
    // refreshed only on the thread that made it.
    ErrorSlot error;
    auto* service = static_cast<SecretService*>(secret_service_open_sync(
        SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, error.out()));
    return GObjectPtr<SecretService>(service);
  }

 private:
  bool search(SecretService* service, GCancellable* cancellable, ItemList& out) const {
    const Attributes attrs(id_.service, id_.account);
    ErrorSlot error;
    GList* found = secret_service_search_sync(
        service, nullptr, attrs.table,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
        cancellable, error.out());
    if (error) {
      g_list_free_full(found, g_object_unref);
      return false;
    }
    out.list = found;
    return true;
  }

  static bool unlock_all_collections(SecretService* service, GCancellable* cancellable,
                                     bool& unlocked_any) {
    std::vector<std::string> paths;
    if (!collection_paths(service, cancellable, paths)) return false;
    std::vector<const gchar*> locked;
    for (const auto& path : paths) {
      bool is_locked = true;
      if (!collection_is_locked(service, path.c_str(), cancellable, is_locked)) return false;
      if (is_locked) locked.push_back(path.c_str());
    }
    if (locked.empty()) return true;
    locked.push_back(nullptr);
    ErrorSlot error;
    gchar** unlocked = nullptr;
    const gint count = secret_service_unlock_dbus_paths_sync(service, locked.data(), cancellable,
                                                              &unlocked, error.out());
    g_strfreev(unlocked);
    if (error || count < static_cast<gint>(locked.size() - 1)) return false;
    unlocked_any = true;
    return true;
  }

  CredentialEntryId id_;
  std::chrono::milliseconds timeout_;
};

class SecretServiceStore final : public CredentialStore {
 public:
  explicit SecretServiceStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

  std::unique_ptr<CredentialEntry> open(const CredentialEntryId& id) override {
    const Deadline deadline(timeout_);
    if (!SecretServiceEntry::connect(deadline.cancellable())) return nullptr;
    return std::make_unique<SecretServiceEntry>(id, timeout_);
  }

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace

std::unique_ptr<CredentialStore> make_secret_service_store(std::chrono::milliseconds timeout) {
  return std::make_unique<SecretServiceStore>(timeout);
}

}  // namespace quenby::platform
