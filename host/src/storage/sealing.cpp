#include "storage/sealing.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/base64.hpp"
#include "core/random.hpp"
#include "core/utf8.hpp"

namespace quenby::storage {
namespace {

constexpr const char* kCannotReadVault = "Quenby could not read the local vault.";
constexpr const char* kNotReadable = "A local vault value is not readable.";
constexpr const char* kUnsupported = "This local vault value uses an unsupported format.";
constexpr const char* kMissingNonce = "A local vault value is missing its encryption nonce.";
constexpr const char* kInvalidNonce = "A local vault value has an invalid encryption nonce.";
constexpr const char* kMissingPayload = "A local vault value is missing its encrypted content.";
constexpr const char* kCannotOpenKey = "Quenby could not open the local vault key.";
constexpr const char* kCannotUnlock = "Quenby could not unlock a local vault value.";
constexpr const char* kNotText = "A local vault value is not valid text.";
constexpr const char* kCannotPrepareEncryption = "Quenby could not prepare local vault encryption.";
constexpr const char* kCannotEncrypt = "Quenby could not encrypt that local vault value.";

constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr int kChunk = 1 << 30;  // EVP takes int lengths

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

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

}  // namespace quenby::storage
