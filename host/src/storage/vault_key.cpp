#include "storage/vault_key.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include "core/base64.hpp"
#include "core/random.hpp"
#include "storage/vault_files.hpp"

namespace quenby::storage {
namespace {

constexpr const char* kKeychainOpen = "Quenby could not open the system keychain.";
constexpr const char* kKeyRead = "Quenby could not read the local vault key.";
constexpr const char* kKeyCreate = "Quenby could not create a local vault key.";
constexpr const char* kKeySave = "Quenby could not save the local vault key.";
constexpr const char* kKeyNotReadable = "The local vault key is not readable.";
constexpr const char* kKeySize = "The local vault key has an unexpected size.";

}  // namespace

VaultKey::~VaultKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

Result<VaultKey> decode_vault_key(std::string_view text) {
  auto bytes = base64::decode_standard(text);
  if (!bytes) return fail(kKeyNotReadable);
  if (bytes->size() != 32) {
    OPENSSL_cleanse(bytes->data(), bytes->size());
    return fail(kKeySize);
  }
  std::array<std::uint8_t, 32> key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  OPENSSL_cleanse(bytes->data(), bytes->size());
  VaultKey out(key);
  OPENSSL_cleanse(key.data(), key.size());
  return out;
}

namespace {

// Held while the vault key is made: one thread of this process at a time (the mutex), and one
// process on this data folder at a time (an advisory lock on a file in the vault folder, which
// the system drops when the holder dies, so a crash never leaves it taken).
class KeyCreationLock {
 public:
  static std::optional<KeyCreationLock> acquire(const std::filesystem::path& vault_dir) {
    static std::mutex process_wide;
    std::unique_lock thread_lock(process_wide);
    if (!make_private_dirs(vault_dir)) return std::nullopt;
    const auto path = vault_dir / kKeyLockFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::nullopt;
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd);
        return std::nullopt;
      }
    }
    return KeyCreationLock(std::move(thread_lock), fd);
  }

  KeyCreationLock(KeyCreationLock&& other) noexcept
      : thread_lock_(std::move(other.thread_lock_)), fd_(std::exchange(other.fd_, -1)) {}
  KeyCreationLock& operator=(KeyCreationLock&&) = delete;
  KeyCreationLock(const KeyCreationLock&) = delete;
  KeyCreationLock& operator=(const KeyCreationLock&) = delete;
  ~KeyCreationLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the file lock before the mutex
  }

 private:
  KeyCreationLock(std::unique_lock<std::mutex> thread_lock, int fd)
      : thread_lock_(std::move(thread_lock)), fd_(fd) {}
  std::unique_lock<std::mutex> thread_lock_;
  int fd_ = -1;
};

// The current entry's key, or nothing when the store holds no such entry.
Result<std::optional<VaultKey>> read_current_key(platform::CredentialEntry& current) {
  auto read = current.read();
  if (read.ok) {
    auto key = decode_vault_key(read.value);
    OPENSSL_cleanse(read.value.data(), read.value.size());
    if (!key) return fail(key.error());  // a damaged key is reported, never replaced
    return std::optional<VaultKey>(*key);
  }
  if (read.error != platform::CredentialError::no_entry) return fail(kKeyRead);
  return std::optional<VaultKey>();
}

// The no-entry branch: copies the earlier product's key forward, or makes a new one. Runs
// under the key-creation lock only.
Result<VaultKey> copy_or_make_key(platform::CredentialStore& store,
                                  platform::CredentialEntry& current) {
  auto legacy = store.open({std::string(kLegacyVaultKeyService), std::string(kVaultKeyAccount)});
  if (!legacy) return fail(kKeychainOpen);
  auto read = legacy->read();
  if (read.ok) {
    auto key = decode_vault_key(read.value);
    if (!key) {
      OPENSSL_cleanse(read.value.data(), read.value.size());
      return fail(key.error());
    }
    const bool saved = current.write(read.value).ok;
    OPENSSL_cleanse(read.value.data(), read.value.size());
    if (!saved) return fail(kKeySave);
    return key;  // the earlier product's entry stays in place
  }
  if (read.error != platform::CredentialError::no_entry) return fail(kKeyRead);

  auto fresh = random_bytes(32);
  if (!fresh) return fail(kKeyCreate);
  std::string text = base64::encode_standard(*fresh);
  std::array<std::uint8_t, 32> bytes{};
  std::copy(fresh->begin(), fresh->end(), bytes.begin());
  OPENSSL_cleanse(fresh->data(), fresh->size());
  VaultKey key(bytes);
  OPENSSL_cleanse(bytes.data(), bytes.size());
  const bool saved = current.write(text).ok;
  OPENSSL_cleanse(text.data(), text.size());
  if (!saved) return fail(kKeySave);
  return key;
}

}  // namespace

Result<VaultKey> vault_key(platform::CredentialStore& store,
                           const std::filesystem::path& vault_dir) {
  auto current = store.open({std::string(kVaultKeyService), std::string(kVaultKeyAccount)});
  if (!current) return fail(kKeychainOpen);
  if (auto key = QUENBY_TRY(read_current_key(*current))) return std::move(*key);

  // No entry. Another thread or process may be making the key right now: take the lock, then
  // look again, and make one only if there still is none.
  const auto lock = KeyCreationLock::acquire(vault_dir);
  if (!lock) return fail(kKeyCreate);
  if (auto key = QUENBY_TRY(read_current_key(*current))) return std::move(*key);
  return copy_or_make_key(store, *current);
}

}  // namespace quenby::storage
