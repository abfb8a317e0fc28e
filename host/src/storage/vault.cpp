#include "storage/vault.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "core/base64.hpp"
#include "core/random.hpp"
#include "core/utf8.hpp"

namespace quenby::storage {
namespace {

constexpr const char* kKeyNotAllowed = "That local vault key is not allowed.";
constexpr const char* kNoDataFolder = "Quenby could not locate the local app data folder.";
constexpr const char* kCannotReadVault = "Quenby could not read the local vault.";
constexpr const char* kNotReadable = "A local vault value is not readable.";
constexpr const char* kUnsupported = "This local vault value uses an unsupported format.";
constexpr const char* kMissingNonce = "A local vault value is missing its encryption nonce.";
constexpr const char* kInvalidNonce = "A local vault value has an invalid encryption nonce.";
constexpr const char* kMissingPayload = "A local vault value is missing its encrypted content.";
constexpr const char* kCannotOpenKey = "Quenby could not open the local vault key.";
constexpr const char* kCannotUnlock = "Quenby could not unlock a local vault value.";
constexpr const char* kNotText = "A local vault value is not valid text.";
constexpr const char* kCannotPrepareFolder = "Quenby could not prepare the local vault folder.";
constexpr const char* kCannotPrepareEncryption = "Quenby could not prepare local vault encryption.";
constexpr const char* kCannotEncrypt = "Quenby could not encrypt that local vault value.";
constexpr const char* kCannotSave = "Quenby could not save that local vault value.";
constexpr const char* kCannotRemove = "Quenby could not remove that local vault value.";
constexpr const char* kKeychainOpen = "Quenby could not open the system keychain.";
constexpr const char* kKeyRead = "Quenby could not read the local vault key.";
constexpr const char* kKeyCreate = "Quenby could not create a local vault key.";
constexpr const char* kKeySave = "Quenby could not save the local vault key.";
constexpr const char* kKeyNotReadable = "The local vault key is not readable.";
constexpr const char* kKeySize = "The local vault key has an unexpected size.";

constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr int kChunk = 1 << 30;  // EVP takes int lengths

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& other) noexcept : fd(other.release()) {}
  Fd& operator=(Fd&&) = delete;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

const std::uint8_t* bytes_of(std::string_view s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// AES-256-GCM set up with the key; nullptr when the cipher cannot be prepared.
CipherCtx make_gcm(const VaultKey& key, const std::uint8_t* nonce, bool encrypt) {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return nullptr;
  const bool ok =
      encrypt
          ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes().data(), nonce) == 1
          : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes().data(), nonce) == 1;
  if (!ok) return nullptr;
  return ctx;
}

bool feed_aad(EVP_CIPHER_CTX* ctx, std::string_view aad, bool encrypt) {
  int out_len = 0;
  for (std::size_t off = 0; off < aad.size(); off += kChunk) {
    const int n = static_cast<int>(std::min<std::size_t>(kChunk, aad.size() - off));
    const int rc = encrypt ? EVP_EncryptUpdate(ctx, nullptr, &out_len, bytes_of(aad) + off, n)
                           : EVP_DecryptUpdate(ctx, nullptr, &out_len, bytes_of(aad) + off, n);
    if (rc != 1) return false;
  }
  return true;
}

bool crypt(EVP_CIPHER_CTX* ctx, const std::uint8_t* in, std::size_t size, std::uint8_t* out,
           bool encrypt) {
  for (std::size_t off = 0; off < size; off += kChunk) {
    const int n = static_cast<int>(std::min<std::size_t>(kChunk, size - off));
    int out_len = 0;
    const int rc = encrypt ? EVP_EncryptUpdate(ctx, out + off, &out_len, in + off, n)
                           : EVP_DecryptUpdate(ctx, out + off, &out_len, in + off, n);
    if (rc != 1 || out_len != n) return false;
  }
  return true;
}

// Creates `dir` (and missing parents) so that folders we make are private to the user.
bool make_private_dirs(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (dir.has_parent_path() && dir.parent_path() != dir) {
    if (!make_private_dirs(dir.parent_path())) return false;
  }
  if (::mkdir(dir.c_str(), 0700) == 0) return true;
  return errno == EEXIST && std::filesystem::is_directory(dir, ec);
}

long default_write(int fd, const void* data, unsigned long size) { return ::write(fd, data, size); }

// The written layout, as views into the file text.
struct CanonicalValue {
  std::string_view schema;
  int version = 0;
  std::string_view nonce;
  std::string_view payload;
};

// Reads exactly the layout this program writes, without a general JSON parse (values can be
// tens of megabytes). Strings are taken up to their closing quote; the caller only trusts them
// once they decoded as base64 (no quotes, escapes or control characters), and otherwise falls
// back to the general parser, so both paths always give the same answer.
std::optional<CanonicalValue> parse_canonical(std::string_view text) {
  const auto take = [&text](std::string_view lit) {
    if (!text.starts_with(lit)) return false;
    text.remove_prefix(lit.size());
    return true;
  };
  const auto take_string = [&text](std::string_view& out) {
    const auto end = text.find('"');
    if (end == std::string_view::npos) return false;
    out = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
  };
  CanonicalValue v;
  if (!take("{\n  \"schema\": \"") || !take_string(v.schema) || !take(",\n  \"version\": ")) {
    return std::nullopt;
  }
  for (const char c : v.schema) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  std::size_t digits = 0;
  while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 3 || (digits > 1 && text[0] == '0')) return std::nullopt;
  for (std::size_t i = 0; i < digits; ++i) v.version = v.version * 10 + (text[i] - '0');
  if (v.version > 255) return std::nullopt;
  text.remove_prefix(digits);
  if (!take(",\n  \"nonce\": \"") || !take_string(v.nonce) || !take(",\n  \"payload\": \"")) {
    return std::nullopt;
  }
  // The payload runs to the closing quote before the final brace; it is not searched for a quote
  // (tens of megabytes): one inside would fail the base64 decoding, which the caller requires.
  constexpr std::string_view kEnd = "\"\n}";
  if (!text.ends_with(kEnd)) return std::nullopt;
  v.payload = text.substr(0, text.size() - kEnd.size());
  return v;
}

}  // namespace

VaultKey::~VaultKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

Result<void> validate_storage_key(std::string_view key) {
  if (key.size() < 5 || key.size() > 120 || !key.starts_with("norv.")) return fail(kKeyNotAllowed);
  return ok();
}

std::string value_file_name(std::string_view key) {
  return base64::encode_url_unpadded(key) + ".json";
}

Result<std::filesystem::path> vault_folder(const platform::DataFolder& folder) {
  auto base = folder.application_data();
  if (!base) return fail(kNoDataFolder);
  return *base / "vault";
}

Result<std::filesystem::path> storage_value_path(const platform::DataFolder& folder,
                                                 std::string_view key) {
  auto dir = QUENBY_TRY(vault_folder(folder));
  return dir / value_file_name(key);
}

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

namespace {

// A fresh nonce and a cipher ready to seal under the vault key, the key name already fed as
// associated data.
struct Sealer {
  std::vector<std::uint8_t> nonce;
  CipherCtx ctx;
};

Result<Sealer> start_sealing(const VaultKeyLookup& vault, std::string_view associated_data) {
  auto nonce = random_bytes(kNonceBytes);
  if (!nonce) return fail(kCannotPrepareEncryption);
  const VaultKey key = QUENBY_TRY(vault());
  CipherCtx ctx = make_gcm(key, nonce->data(), true);
  if (!ctx) return fail(kCannotOpenKey);
  if (!feed_aad(ctx.get(), associated_data, true)) return fail(kCannotEncrypt);
  return Sealer{.nonce = std::move(*nonce), .ctx = std::move(ctx)};
}

}  // namespace

Result<EncryptedStorageValue> encrypt_value(const VaultKeyLookup& key,
                                            std::string_view associated_data,
                                            std::string_view plaintext) {
  auto [nonce, ctx] = QUENBY_TRY(start_sealing(key, associated_data));
  std::vector<std::uint8_t> sealed(plaintext.size() + kTagBytes);
  int final_len = 0;
  if (!crypt(ctx.get(), bytes_of(plaintext), plaintext.size(), sealed.data(), true) ||
      EVP_EncryptFinal_ex(ctx.get(), sealed.data() + plaintext.size(), &final_len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                          sealed.data() + plaintext.size()) != 1) {
    return fail(kCannotEncrypt);
  }
  return EncryptedStorageValue{.schema = std::string(kSchema),
                               .version = 1,
                               .nonce = base64::encode_standard(nonce),
                               .payload = base64::encode_standard(sealed)};
}

Result<std::string> seal_value_file_text(const VaultKeyLookup& key,
                                         std::string_view associated_data,
                                         std::string_view plaintext) {
  // Named members rather than a structured binding: the lambda below uses the cipher.
  Sealer sealer = QUENBY_TRY(start_sealing(key, associated_data));
  auto& ctx = sealer.ctx;

  // The same text serialize_encrypted_value gives, built in place: the ciphertext passes through
  // a small buffer that stays in cache and is encoded straight into the file text, so a large
  // value costs no sealed copy, no separate payload string and no final concatenation.
  const std::string head = "{\n  \"schema\": \"" + std::string(kSchema) +
                           "\",\n  \"version\": 1,\n  \"nonce\": \"" +
                           base64::encode_standard(sealer.nonce) + "\",\n  \"payload\": \"";
  constexpr std::string_view kTail = "\"\n}";
  const std::size_t payload_chars = base64::encoded_size(plaintext.size() + kTagBytes);
  constexpr std::size_t kPiece = 3 * 16 * 1024;  // a multiple of three: pieces encode on their own
  std::vector<std::uint8_t> piece(std::min(plaintext.size(), kPiece) + kTagBytes);
  bool sealed = true;
  std::string text;
  const std::size_t n = head.size() + payload_chars + kTail.size();
  // The callback's size argument is not trusted (see read_whole_file).
  text.resize_and_overwrite(n, [&](char* out, std::size_t) {
    std::memcpy(out, head.data(), head.size());
    char* o = out + head.size();
    std::size_t off = 0;
    for (; plaintext.size() - off > kPiece; off += kPiece, o += base64::encoded_size(kPiece)) {
      if (!crypt(ctx.get(), bytes_of(plaintext) + off, kPiece, piece.data(), true)) {
        sealed = false;
        return n;
      }
      base64::encode_standard_into({piece.data(), kPiece}, o);
    }
    // The last piece carries the tag, and the padding if any.
    const std::size_t rest = plaintext.size() - off;
    int final_len = 0;
    if (!crypt(ctx.get(), bytes_of(plaintext) + off, rest, piece.data(), true) ||
        EVP_EncryptFinal_ex(ctx.get(), piece.data() + rest, &final_len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, piece.data() + rest) != 1) {
      sealed = false;
      return n;
    }
    base64::encode_standard_into({piece.data(), rest + kTagBytes}, o);
    o += base64::encoded_size(rest + kTagBytes);
    std::memcpy(o, kTail.data(), kTail.size());
    return n;
  });
  if (!sealed) return fail(kCannotEncrypt);
  return text;
}

std::string serialize_encrypted_value(const EncryptedStorageValue& value) {
  // Every field is plain ASCII (a fixed name and base64), so no escaping is ever needed.
  std::string out;
  out.reserve(value.payload.size() + value.nonce.size() + value.schema.size() + 80);
  out += "{\n  \"schema\": \"";
  out += value.schema;
  out += "\",\n  \"version\": ";
  out += std::to_string(value.version);
  out += ",\n  \"nonce\": \"";
  out += value.nonce;
  out += "\",\n  \"payload\": \"";
  out += value.payload;
  out += "\"\n}";
  return out;
}

Result<EncryptedStorageValue> parse_encrypted_value(std::string_view text) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail(kNotReadable);
  const auto field = [&doc](const char* name) -> const nlohmann::json* {
    const auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
  };
  const auto* schema = field("schema");
  const auto* version = field("version");
  const auto* nonce = field("nonce");
  const auto* payload = field("payload");
  if (schema == nullptr || !schema->is_string() || version == nullptr || nonce == nullptr ||
      !nonce->is_string() || payload == nullptr || !payload->is_string()) {
    return fail(kNotReadable);
  }
  // The version is a byte-sized whole number; a fraction or anything out of range is unreadable.
  if (!version->is_number_integer()) return fail(kNotReadable);
  if (version->is_number_unsigned()
          ? version->get<std::uint64_t>() > 255
          : version->get<std::int64_t>() < 0 || version->get<std::int64_t>() > 255) {
    return fail(kNotReadable);
  }
  return EncryptedStorageValue{.schema = schema->get<std::string>(),
                               .version = version->get<int>(),
                               .nonce = nonce->get<std::string>(),
                               .payload = payload->get<std::string>()};
}

namespace {

bool supported_format(std::string_view schema, int version) {
  return (schema == kSchema || schema == kLegacySchema) && version == 1;
}

// Standard base64 decoded straight into a string (no zero-filled buffer first); nullopt when the
// text is not a valid encoding.
std::optional<std::string> decode_to_string(std::string_view text) {
  const auto size = base64::decoded_size(text);
  if (!size) return std::nullopt;
  bool valid = false;
  std::string out;
  // The callback's size argument is not trusted (see read_whole_file).
  out.resize_and_overwrite(*size, [&](char* buffer, std::size_t) {
    valid = base64::decode_standard_into(text, reinterpret_cast<std::uint8_t*>(buffer));
    return *size;
  });
  if (!valid) return std::nullopt;
  return out;
}

// Opens decoded bytes with the vault key; the format has already been checked. The ciphertext is
// decrypted where it lies, so the sealed bytes become the plaintext without another buffer.
Result<std::string> open_sealed(const VaultKeyLookup& vault, std::string_view key,
                                std::string_view nonce, std::string sealed) {
  if (nonce.size() != kNonceBytes) return fail(kInvalidNonce);
  const VaultKey vault_key = QUENBY_TRY(vault());
  CipherCtx ctx = make_gcm(vault_key, bytes_of(nonce), false);
  if (!ctx) return fail(kCannotOpenKey);
  if (sealed.size() < kTagBytes) return fail(kCannotUnlock);
  const std::size_t body = sealed.size() - kTagBytes;
  std::array<std::uint8_t, kTagBytes> tag{};
  std::copy_n(bytes_of(sealed) + body, kTagBytes, tag.begin());
  sealed.resize(body);
  auto* data = reinterpret_cast<std::uint8_t*>(sealed.data());
  int final_len = 0;
  if (!feed_aad(ctx.get(), key, false) || !crypt(ctx.get(), data, body, data, false) ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), nullptr, &final_len) != 1) {
    OPENSSL_cleanse(sealed.data(), sealed.size());
    return fail(kCannotUnlock);
  }
  if (!is_valid_utf8(sealed)) return fail(kNotText);
  return sealed;
}

}  // namespace

Result<std::string> decrypt_value(const VaultKeyLookup& vault, std::string_view key,
                                  const EncryptedStorageValue& value) {
  if (!supported_format(value.schema, value.version)) return fail(kUnsupported);
  const auto nonce = decode_to_string(value.nonce);
  if (!nonce) return fail(kMissingNonce);
  if (nonce->size() != kNonceBytes) return fail(kInvalidNonce);
  auto sealed = decode_to_string(value.payload);
  if (!sealed) return fail(kMissingPayload);
  return open_sealed(vault, key, *nonce, std::move(*sealed));
}

Result<std::optional<std::string>> read_storage_value(const platform::DataFolder& folder,
                                                      platform::CredentialStore& store,
                                                      std::string_view key) {
  const auto path = QUENBY_TRY(storage_value_path(folder, key));
  bool exists = true;
  auto text = read_whole_file(path, exists);
  if (!text) {
    if (!exists) return std::optional<std::string>();  // no file: no value, no key lookup
    return fail(kCannotReadVault);
  }
  const VaultKeyLookup lookup = [&store, dir = path.parent_path()] {
    return vault_key(store, dir);
  };
  auto plain = QUENBY_TRY(open_value_file_text(lookup, key, *text));
  return std::optional<std::string>(std::move(plain));
}

Result<std::string> open_value_file_text(const VaultKeyLookup& vault, std::string_view key,
                                         std::string_view text, bool direct_layout) {
  if (direct_layout) {
    if (const auto fast = parse_canonical(text)) {
      auto nonce = decode_to_string(fast->nonce);
      auto sealed = nonce ? decode_to_string(fast->payload) : std::nullopt;
      if (nonce && sealed) {
        // Outside the schema this layout is all ASCII (fixed text, digits, base64), so the file
        // is UTF-8 exactly when the schema is; the megabytes of payload need no second pass.
        if (!is_valid_utf8(fast->schema)) return fail(kCannotReadVault);
        if (!supported_format(fast->schema, fast->version)) return fail(kUnsupported);
        return open_sealed(vault, key, *nonce, std::move(*sealed));
      }
    }
  }
  if (!is_valid_utf8(text)) return fail(kCannotReadVault);
  const auto record = QUENBY_TRY(parse_encrypted_value(text));
  return decrypt_value(vault, key, record);
}

std::filesystem::path temporary_path_for(const std::filesystem::path& path) {
  // One fixed name per value file: a write cut short by a crash leaves at most one stray file,
  // which the next write of that key reuses and the next start sweeps away.
  return path.parent_path() / ("." + path.filename().string() + ".tmp");
}

namespace {

// Whether `fd` is still the file at `path` (nobody renamed or removed it meanwhile).
bool still_at(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool lock_file(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Opens the temporary file and takes its lock. A writer holds the lock from here until its
// rename, so another process writing the same key waits its turn instead of writing into the
// same file, and the start-up sweep never removes a file that is being written.
Fd open_temporary(const std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Not truncated on opening: the file may be another writer's until its lock is ours.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.fd < 0 || !lock_file(fd.fd, LOCK_EX)) return Fd(-1);
    // The writer before us renamed it into place, or a sweep removed it: start again.
    if (still_at(fd.fd, temp)) return fd;
  }
  return Fd(-1);
}

}  // namespace

bool replace_file_atomically(const std::filesystem::path& path, std::string_view content,
                             WriteFunction write_fn) {
  if (write_fn == nullptr) write_fn = default_write;
  const auto temp = temporary_path_for(path);
  Fd fd = open_temporary(temp);
  if (fd.fd < 0) return false;
  const auto abandon = [&temp, &fd] {
    ::unlink(temp.c_str());  // still under our lock
    if (fd.fd >= 0) ::close(fd.release());
    return false;
  };
  if (::ftruncate(fd.fd, 0) != 0) return abandon();
  std::size_t done = 0;
  while (done < content.size()) {
    const long n = write_fn(fd.fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon();
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.fd) != 0) return abandon();
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon();
  ::close(fd.release());  // drops the lock, now on the value file
  // Make the rename itself durable.
  Fd dir(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0) (void)::fsync(dir.fd);
  return true;
}

std::size_t sweep_stray_temporary_files(const platform::DataFolder& folder) {
  const auto dir = vault_folder(folder);
  if (!dir) return 0;
  std::error_code ec;
  std::filesystem::directory_iterator entries(*dir, ec);
  if (ec) return 0;
  std::size_t removed = 0;
  for (const auto& entry : entries) {
    const auto& path = entry.path();
    const std::string name = path.filename().string();
    if (!name.starts_with(".") || !name.ends_with(".json.tmp")) continue;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.fd < 0) continue;
    // A writer holds its lock until its rename: a file we can lock is nobody's.
    if (!lock_file(fd.fd, LOCK_EX | LOCK_NB)) continue;
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || !still_at(fd.fd, path)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, bool& exists) {
  exists = true;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.fd < 0) {
    if (errno == ENOENT) exists = false;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // One byte more than the file's size: filling it means the file grew (or its size was not
  // known), and only then is the buffer grown. The buffer is not zero-filled first; its size is
  // always exactly the bytes read.
  std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
  std::size_t got = 0;
  bool failed = false;
  bool at_end = false;
  std::string out;
  while (!at_end && !failed) {
    // Only our own sizes are used inside: GCC 12's library hands the callback the grown capacity
    // instead of the size asked for, which once gave reads with extra bytes.
    out.resize_and_overwrite(capacity, [&](char* buffer, std::size_t) {
      while (got < capacity) {
        const ssize_t n = ::read(fd.fd, buffer + got, capacity - got);
        if (n < 0) {
          if (errno == EINTR) continue;
          failed = true;
          break;
        }
        if (n == 0) {
          at_end = true;
          break;
        }
        got += static_cast<std::size_t>(n);
      }
      return got;
    });
    capacity = std::max<std::size_t>(capacity * 2, 4096);
  }
  if (failed) return std::nullopt;
  return out;
}

VaultKeyLookup Vault::key_lookup(const std::filesystem::path& vault_dir) const {
  return [&store = store_, vault_dir] { return vault_key(store, vault_dir); };
}

Result<std::vector<std::pair<std::string, std::string>>> Vault::read_values(
    const std::vector<std::string>& keys) const {
  std::vector<std::pair<std::string, std::string>> out;
  std::set<std::string_view> seen;
  for (const auto& key : keys) {
    QUENBY_CHECK(validate_storage_key(key));
    auto value = QUENBY_TRY(read_storage_value(folder_, store_, key));
    if (value && seen.insert(key).second) out.emplace_back(key, std::move(*value));
  }
  return out;
}

Result<void> Vault::write_value(std::string_view key, std::string_view value,
                                WriteFunction write_fn) const {
  QUENBY_CHECK(validate_storage_key(key));
  const auto path = QUENBY_TRY(storage_value_path(folder_, key));
  if (!make_private_dirs(path.parent_path())) return fail(kCannotPrepareFolder);
  const std::string text =
      QUENBY_TRY(seal_value_file_text(key_lookup(path.parent_path()), key, value));
  if (!replace_file_atomically(path, text, write_fn)) return fail(kCannotSave);
  return ok();
}

Result<void> Vault::remove_value(std::string_view key) const {
  QUENBY_CHECK(validate_storage_key(key));
  const auto path = QUENBY_TRY(storage_value_path(folder_, key));
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail(kCannotRemove);
  return ok();
}

}  // namespace quenby::storage
