/*
 * Tests the vault's storage commands, both through a test host's command table and directly
 * through `storage::Vault` and its helper functions. The `VaultTest` fixture wraps the write, read
 * and remove commands and maps a key to its value file on disk. It can also patch one JSON field
 * of a stored file, so tests can damage a file or make it look like an earlier format and then
 * check the exact reply sentence. gtest builds a new fixture for each `TEST_F`, so each test
 * starts with its own host. Tests that need a counting or faulty credential store build their own
 * `Vault` or `TestHost`.
 */
#include "storage/vault.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/base64.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

using nlohmann::json;

// The vault key lives under `kVaultId`, and tests peek it to see whether a key was created, kept
// or left untouched. `kLegacyVaultId` is the earlier entry: a key placed only there must still
// open files and is copied forward without being removed.
const platform::CredentialEntryId kVaultId{"Quenby Desktop Vault", "app-data-key-v1"};
const platform::CredentialEntryId kLegacyVaultId{"Pallo Desktop Vault", "app-data-key-v1"};

// Opens the file in binary mode so that bytes such as `"\xFF\xFE"` and the exact newlines come
// back unchanged for byte-for-byte comparison.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Truncates first, so a shorter text fully replaces a longer one. It writes straight to the path,
// with no temporary file and no sealing, which is how tests plant damaged files.
void spill(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Each test gets a new `VaultTest`, so `host` is never shared between tests.
struct VaultTest : ::testing::Test {
  testing::TestHost host;

  // These helpers go through `host.run`, so they exercise argument handling and reply sentences
  // rather than the `Vault` class alone.
  CommandReply write(const std::string& key, const std::string& value) {
    return host.run("quenby_write_storage_value", {{"key", key}, {"value", value}});
  }
  CommandReply read(const std::vector<std::string>& keys) {
    return host.run("quenby_read_storage_values", {{"keys", keys}});
  }
  CommandReply remove(const std::string& key) {
    return host.run("quenby_remove_storage_value", {{"key", key}});
  }
  // `FileNameAndExactLayout` pins this name: for `"norv.theme"` it is the unpadded URL base64
  // `"bm9ydi50aGVtZQ"` plus `".json"`.
  std::filesystem::path file_of(const std::string& key) {
    return host.vault_dir() / storage::value_file_name(key);
  }
  // Rewrites one field of a stored record.
  void patch(const std::string& key, const std::string& field, const json& value) {
    // A plain `nlohmann::json` object keeps its keys sorted, so the re-dumped file has fields in a
    // different order than the writer uses. A patched file is therefore read through the general
    // JSON path.
    json doc = json::parse(slurp(file_of(key)));
    doc[field] = value;
    spill(file_of(key), doc.dump(2));
  }
};

TEST_F(VaultTest, KeyRule) {
  // The cases set the rule. A key must begin with exactly lowercase `"norv."` and be at most 120
  // bytes (5 + 115 is allowed, 5 + 116 is refused). It must hold no C0 control character, DEL, or
  // the C1 character U+0085 (`"\xc2\x85"`), while other UTF-8 such as `"é"` is allowed.
  const struct {
    std::string key;
    bool allowed;
  } cases[] = {
      {"norv.", true},
      {"norv.entries.v1", true},
      {"norv." + std::string(115, 'x'), true},   // 120 bytes
      {"norv." + std::string(116, 'x'), false},  // 121 bytes
      {"Norv.theme", false},
      {"norv", false},
      {"", false},
      {"xnorv.theme", false},
      // Control characters: a NUL would cut the name short wherever it meets a C string.
      {std::string("norv.a\0b", 8), false},
      {"norv.\ttab", false},
      {"norv.line\n", false},
      {"norv.\x1b[31m", false},
      {"norv.del\x7f", false},
      {"norv.c1\xc2\x85", false},
      {"norv.caf\xc3\xa9", true},
  };
  // Only refused keys are tried with read and remove too; all three commands must answer with the
  // same sentence.
  for (const auto& c : cases) {
    const auto w = write(c.key, "v");
    EXPECT_EQ(w.status, c.allowed ? ReplyStatus::ok : ReplyStatus::failed) << c.key;
    if (!c.allowed) {
      EXPECT_EQ(w.message, "That local vault key is not allowed.");
      EXPECT_EQ(read({c.key}).message, "That local vault key is not allowed.");
      EXPECT_EQ(remove(c.key).message, "That local vault key is not allowed.");
    }
  }
}

TEST_F(VaultTest, FileNameAndExactLayout) {
  ASSERT_EQ(write("norv.theme", "dark").status, ReplyStatus::ok);
  // The expected name matches the URL-safe unpadded encoding of `"norv.theme"`, the same value
  // listed in the base64 known vectors.
  const auto path = host.vault_dir() / "bm9ydi50aGVtZQ.json";
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::string text = slurp(path);
  const json doc = json::parse(text);
  EXPECT_EQ(doc["schema"], "quenby.encrypted-storage-value");
  EXPECT_EQ(doc["version"], 1);
  const std::string nonce = doc["nonce"];
  const std::string payload = doc["payload"];
  // Sixteen base64 characters form four whole groups. A shorter nonce fails differently, as
  // `DamagedFilesGiveTheirSentences` shows.
  EXPECT_EQ(nonce.size(), 16U);
  // The payload decodes to the plaintext length plus 16: `"dark"` is 4 bytes, so 20.
  EXPECT_EQ(base64::decode_standard(payload)->size(), 4U + 16U);  // "dark" + tag
  const std::string expected =
      "{\n  \"schema\": \"quenby.encrypted-storage-value\",\n  \"version\": 1,\n"
      "  \"nonce\": \"" +
      nonce + "\",\n  \"payload\": \"" + payload + "\"\n}";
  // Comparing the whole text pins the serializer exactly: fields in the order schema, version,
  // nonce, payload, with two-space indentation. The next check confirms the plaintext never
  // appears in the file.
  EXPECT_EQ(text, expected);  // two-space indentation, fields in order, no trailing newline
  EXPECT_EQ(text.find("dark"), std::string::npos);

  // A fresh nonce every write.
  ASSERT_EQ(write("norv.theme", "dark").status, ReplyStatus::ok);
  // Writing the same value again must still produce a different nonce.
  EXPECT_NE(json::parse(slurp(path))["nonce"], nonce);

  // Private to the user.
  struct stat st {};
  // Only the permission bits are compared: 0700 for the vault folder and 0600 for the value file.
  ASSERT_EQ(::stat(host.vault_dir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700U);
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);
}

TEST_F(VaultTest, ValuesRoundTripIncludingEmptyAndUnicode) {
  ASSERT_EQ(write("norv.a", "").status, ReplyStatus::ok);
  ASSERT_EQ(write("norv.b", "caf\xC3\xA9 \xF0\x9F\x8C\xBF \"quoted\"\n").status, ReplyStatus::ok);
  // The read lists a key never written and repeats `"norv.a"`. The reply leaves out the missing
  // key, keeps one entry for the repeat, and returns the empty string as a present value.
  const auto r = read({"norv.a", "norv.b", "norv.never", "norv.a"});
  ASSERT_EQ(r.status, ReplyStatus::ok) << r.message;
  EXPECT_EQ(r.value,
            (json{{"norv.a", ""}, {"norv.b", "caf\xC3\xA9 \xF0\x9F\x8C\xBF \"quoted\"\n"}}));
}

TEST_F(VaultTest, ValuesOfEverySizeAroundTheEncodingPiecesRoundTrip) {
  // The file text is built piece by piece (48 KiB of ciphertext each); sizes at and around the
  // piece and base64 group edges, with multi-byte letters placed across them.
  constexpr std::size_t kPiece = 3 * 16 * 1024;
  // `kPiece` is 49152, a multiple of 3, so each piece encodes to exactly 65536 base64 characters
  // with no padding. The sizes test whole pieces and the bytes just around them.
  for (const std::size_t size :
       {1UL, 2UL, 3UL, 4UL, 15UL, 16UL, 17UL, kPiece - 17, kPiece - 16, kPiece - 1, kPiece,
        kPiece + 1, kPiece + 2, 2 * kPiece, 3 * kPiece + 5}) {
    std::string value(size, 'a');
    // This puts a two-byte `"é"` every 4093 bytes (at 0, 4093, 8186 and so on), so multi-byte
    // letters fall at shifting offsets against the piece edges. The `i + 1 < size` condition keeps
    // each replacement in range, so a size of 1 stays `"a"`.
    for (std::size_t i = 0; i + 1 < size; i += 4093) value.replace(i, 2, "\xC3\xA9");
    ASSERT_EQ(write("norv.size", value).status, ReplyStatus::ok) << size;
    const std::string text = slurp(file_of("norv.size"));
    const json doc = json::parse(text);
    // Serializing the parsed fields again (with version 1) must reproduce the file byte for byte.
    // This shows the text built piece by piece equals the one-shot serializer's output.
    EXPECT_EQ(storage::serialize_encrypted_value({doc["schema"], 1, doc["nonce"], doc["payload"]}),
              text);
    EXPECT_EQ(base64::decode_standard(doc["payload"].get<std::string>())->size(), size + 16)
        << size;
    const auto r = read({"norv.size"});
    ASSERT_EQ(r.status, ReplyStatus::ok) << size << r.message;
    EXPECT_TRUE(r.value["norv.size"] == value) << size;
  }
}

// The three plaintexts are a cut-short two-byte sequence, a `0xFF` placed after 100 ASCII bytes,
// and an encoded surrogate. Each is sealed with the real vault key, so decryption succeeds and
// only the text check can refuse it.
TEST_F(VaultTest, DecryptedBytesThatAreNotTextAreRefused) {
  for (const std::string& plain : {std::string("ok \xC3", 4), std::string(100, 'a') + "\xFF",
                                   std::string("\xED\xA0\x80", 3)}) {
    // Sealed as the vault seals, bypassing only the text check a command makes on the way in.
    const auto text = storage::seal_value_file_text(
        [&] { return storage::vault_key(host.credentials, host.vault_dir()); }, "norv.x", plain);
    ASSERT_TRUE(text.has_value());
    // `spill` cannot create the folder itself, so it is created here first.
    std::filesystem::create_directories(host.vault_dir());
    spill(file_of("norv.x"), *text);
    EXPECT_EQ(read({"norv.x"}).message, "A local vault value is not valid text.");
  }
}

// The content never holds a zero byte, so any zero-filled or invented byte in the result would
// show as a mismatch. The `exists` out-parameter tells a missing file apart from other failures.
TEST_F(VaultTest, WholeFilesAreReadAtEverySize) {
  // Sizes around the spare byte and page edges; the reader never zero-fills, so every byte
  // returned must be one of the file's.
  std::filesystem::create_directories(host.vault_dir());
  const auto path = host.vault_dir() / "sized";
  for (const std::size_t size :
       {0UL, 1UL, 15UL, 16UL, 17UL, 31UL, 4095UL, 4096UL, 4097UL, 65537UL}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 26);
    spill(path, content);
    bool exists = false;
    const auto got = storage::read_whole_file(path, exists);
    ASSERT_TRUE(got.has_value()) << size;
    EXPECT_TRUE(exists);
    EXPECT_EQ(got->size(), size);
    EXPECT_TRUE(*got == content) << size;
  }
  // A file whose reported size says nothing of its content (as in /proc) is read to its end.
  bool exists = false;
  // The reported size of `/proc/self/cmdline` does not match its content, so reading it checks
  // that the reader reads to the end of the file rather than trusting the size.
  const auto cmdline = storage::read_whole_file("/proc/self/cmdline", exists);
  ASSERT_TRUE(cmdline.has_value());
  EXPECT_EQ(*cmdline, slurp("/proc/self/cmdline"));
  EXPECT_FALSE(cmdline->empty());

  // A missing path gives no value and `exists` false. A folder also gives no value, but `exists`
  // is true.
  EXPECT_FALSE(storage::read_whole_file(host.vault_dir() / "absent", exists).has_value());
  EXPECT_FALSE(exists);
  EXPECT_FALSE(storage::read_whole_file(host.vault_dir(), exists).has_value());  // a folder
  EXPECT_TRUE(exists);
}

// Opens entries of an in-memory store and counts them: every value read looks its key up once.
class CountingStore final : public platform::CredentialStore {
 public:
  // Counts every `open` and forwards it to the in-memory store. `opened` is public so a test can
  // reset it between phases.
  std::unique_ptr<platform::CredentialEntry> open(const platform::CredentialEntryId& id) override {
    ++opened;
    return inner.open(id);
  }
  platform::MemoryCredentialStore inner;
  int opened = 0;
};

// `once` is the open count for one read of two distinct keys. The long list (2000 repeats, the
// second key, and two missing keys) must cost exactly as many opens. The result keeps
// first-appearance order and omits the missing key.
TEST_F(VaultTest, AKeyListedManyTimesInOneReadIsReadOnce) {
  CountingStore store;
  const storage::Vault vault(host.data_folder, store);
  ASSERT_TRUE(vault.write_value("norv.entries.v1", "[1]"));
  ASSERT_TRUE(vault.write_value("norv.theme", "dark"));
  store.opened = 0;
  ASSERT_TRUE(vault.read_values({"norv.entries.v1", "norv.theme"}));
  const int once = store.opened;

  store.opened = 0;
  std::vector<std::string> keys(2000, "norv.entries.v1");
  keys.insert(keys.begin() + 1, "norv.theme");
  keys.emplace_back("norv.missing");
  keys.emplace_back("norv.missing");
  const auto values = vault.read_values(keys);
  ASSERT_TRUE(values);
  EXPECT_EQ(store.opened, once);
  const std::vector<std::pair<std::string, std::string>> expected{{"norv.entries.v1", "[1]"},
                                                                  {"norv.theme", "dark"}};
  EXPECT_EQ(*values, expected);
  // A repeated key is still checked: a bad one fails the batch wherever it stands.
  EXPECT_EQ(vault.read_values({"norv.theme", "norv.theme", "bad"}).error().message,
            "That local vault key is not allowed.");
}

// Reading before any write returns an empty object and must leave the credential store with no
// entries.
TEST_F(VaultTest, ReadingAKeyNeverWrittenCreatesNoVaultKey) {
  const auto r = read({"norv.theme"});
  ASSERT_EQ(r.status, ReplyStatus::ok);
  EXPECT_EQ(r.value, json::object());
  EXPECT_EQ(host.credentials.size(), 0U);
}

// The earlier schema name is accepted as an alias. Version is set back to 1 before the other
// schema is tried, so the second refusal comes from the schema alone.
TEST_F(VaultTest, EarlierProductFilesAndKeysAreRead) {
  ASSERT_EQ(write("norv.theme", "dark").status, ReplyStatus::ok);
  patch("norv.theme", "schema", "pallo.encrypted-storage-value");
  EXPECT_EQ(read({"norv.theme"}).value, (json{{"norv.theme", "dark"}}));

  patch("norv.theme", "version", 2);
  EXPECT_EQ(read({"norv.theme"}).message, "This local vault value uses an unsupported format.");
  patch("norv.theme", "version", 1);
  patch("norv.theme", "schema", "something.else");
  EXPECT_EQ(read({"norv.theme"}).message, "This local vault value uses an unsupported format.");
}

TEST_F(VaultTest, OnlyTheEarlierVaultKeyIsCopiedForwardAndKept) {
  // Write with a key, then move that key to the earlier product's entry only.
  ASSERT_EQ(write("norv.theme", "dark").status, ReplyStatus::ok);
  // The key string is copied into a new host that has only the earlier entry and the copied file.
  // After one read, both entries hold the same key.
  const std::string key = *host.credentials.peek(kVaultId);
  testing::TestHost fresh;
  fresh.credentials.put(kLegacyVaultId, key);
  std::filesystem::create_directories(fresh.vault_dir());
  std::filesystem::copy_file(file_of("norv.theme"),
                             fresh.vault_dir() / storage::value_file_name("norv.theme"));
  EXPECT_EQ(fresh.run("quenby_read_storage_values", {{"keys", {"norv.theme"}}}).value,
            (json{{"norv.theme", "dark"}}));
  EXPECT_EQ(fresh.credentials.peek(kVaultId), key);
  EXPECT_EQ(fresh.credentials.peek(kLegacyVaultId), key);
}

// The cases map each kind of damage to its sentence. Wrong JSON types or an out-of-range version
// (256, -1) are "not readable". A nonce that is not base64, or is 15 characters long, is
// "missing". `"AAAA"` is valid base64 but only 3 bytes, so it is "invalid". A payload that does
// not decode is "missing content", and bytes that are not UTF-8 cannot be read at all.
TEST_F(VaultTest, DamagedFilesGiveTheirSentences) {
  ASSERT_EQ(write("norv.x", "hello").status, ReplyStatus::ok);
  const std::string good = slurp(file_of("norv.x"));
  const json doc = json::parse(good);
  const std::string nonce = doc["nonce"];
  const std::string payload = doc["payload"];
  const auto with = [&](const std::string& field, const json& v) {
    json d = doc;
    d[field] = v;
    return d.dump(2);
  };
  const auto without = [&](const std::string& field) {
    json d = doc;
    d.erase(field);
    return d.dump(2);
  };
  std::string flipped = payload;
  // Swapping `'A'` and `'B'` changes only the top bits of the first byte, and both are valid
  // base64. The payload still decodes, but unlocking fails.
  flipped[0] = flipped[0] == 'A' ? 'B' : 'A';
  const struct {
    std::string text;
    std::string sentence;
  } cases[] = {
      {"not json", "A local vault value is not readable."},
      {"[]", "A local vault value is not readable."},
      {without("nonce"), "A local vault value is not readable."},
      {with("version", "1"), "A local vault value is not readable."},
      {with("version", 1.5), "A local vault value is not readable."},
      {with("version", 256), "A local vault value is not readable."},
      {with("version", -1), "A local vault value is not readable."},
      {with("payload", 7), "A local vault value is not readable."},
      {with("version", 2), "This local vault value uses an unsupported format."},
      {with("nonce", "not base64!"), "A local vault value is missing its encryption nonce."},
      {with("nonce", nonce.substr(0, 15)), "A local vault value is missing its encryption nonce."},
      {with("nonce", "AAAA"), "A local vault value has an invalid encryption nonce."},
      {with("payload", "%%%%"), "A local vault value is missing its encrypted content."},
      {with("payload", flipped), "Quenby could not unlock a local vault value."},
      {with("payload", ""), "Quenby could not unlock a local vault value."},
      {std::string("\xFF\xFE", 2), "Quenby could not read the local vault."},
  };
  for (const auto& c : cases) {
    spill(file_of("norv.x"), c.text);
    const auto r = read({"norv.x"});
    EXPECT_EQ(r.status, ReplyStatus::failed) << c.text;
    EXPECT_EQ(r.message, c.sentence) << c.text;
    // Every case also checks that a failed read leaves the damaged file exactly as it was.
    EXPECT_EQ(slurp(file_of("norv.x")), c.text) << "a read never repairs a file";
  }
  // The same faults in exactly the written layout (read without a general JSON parse).
  const auto canonical = [&](std::string schema, int version, std::string n, std::string p) {
    // Builds text in the exact written layout, which the reader takes without a general JSON
    // parse, so each fault is also checked on that path.
    return storage::serialize_encrypted_value(
        {std::move(schema), version, std::move(n), std::move(p)});
  };
  // In the source, `"AAA\\\\"` is the text `AAA\\`, a JSON-escaped backslash. Its decoded value is
  // not base64. `payload.substr(1)` leaves a length that is not a multiple of 4. A raw tab inside
  // the JSON string is not valid JSON, so that case is "not readable".
  const struct {
    std::string text;
    std::string sentence;
  } written_layout[] = {
      {canonical("quenby.encrypted-storage-value", 2, nonce, payload),
       "This local vault value uses an unsupported format."},
      {canonical("other", 1, nonce, payload), "This local vault value uses an unsupported format."},
      {canonical("quenby.encrypted-storage-value", 1, "AAAA", payload),
       "A local vault value has an invalid encryption nonce."},
      {canonical("quenby.encrypted-storage-value", 1, "AAA\\\\", payload),
       "A local vault value is missing its encryption nonce."},
      {canonical("quenby.encrypted-storage-value", 1, nonce, payload.substr(1)),
       "A local vault value is missing its encrypted content."},
      {canonical("quenby.encrypted-storage-value", 1, nonce, flipped),
       "Quenby could not unlock a local vault value."},
      {canonical("quenby.encrypted-storage-value", 1, nonce, "\t" + payload.substr(1)),
       "A local vault value is not readable."},
  };
  for (const auto& c : written_layout) {
    spill(file_of("norv.x"), c.text);
    EXPECT_EQ(read({"norv.x"}).message, c.sentence) << c.text;
  }
  // The earlier schema name must also open in the exact written layout.
  spill(file_of("norv.x"), canonical("pallo.encrypted-storage-value", 1, nonce, payload));
  EXPECT_EQ(read({"norv.x"}).value, (json{{"norv.x", "hello"}}));
  // An escaped character in the written layout means what JSON says it means.
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(payload[0]));
  spill(file_of("norv.x"),
        canonical("quenby.encrypted-storage-value", 1, nonce, escaped + payload.substr(1)));
  EXPECT_EQ(read({"norv.x"}).value, (json{{"norv.x", "hello"}}));

  // A general JSON layout (other field order, other spacing) reads like the written one.
  spill(file_of("norv.x"), json{{"payload", payload},
                                {"version", 1},
                                {"nonce", nonce},
                                {"schema", "quenby.encrypted-storage-value"},
                                {"extra", true}}
                               .dump());
  // A compact dump with sorted keys and an extra field must open as well, so unknown fields are
  // ignored on the general path.
  EXPECT_EQ(read({"norv.x"}).value, (json{{"norv.x", "hello"}}));
}

TEST_F(VaultTest, AFileCopiedUnderAnotherKeyDoesNotOpen) {
  ASSERT_EQ(write("norv.a", "secret of a").status, ReplyStatus::ok);
  ASSERT_EQ(write("norv.b", "b").status, ReplyStatus::ok);
  std::filesystem::copy_file(file_of("norv.a"), file_of("norv.b"),
                             std::filesystem::copy_options::overwrite_existing);
  // The copied bytes are a valid sealed file, yet they fail to unlock under `"norv.b"`. Opening
  // therefore depends on the key the file is read under, not only on the vault key.
  EXPECT_EQ(read({"norv.b"}).message, "Quenby could not unlock a local vault value.");
}

TEST_F(VaultTest, ABatchWithADamagedSecondFileFailsAsAWhole) {
  for (const char* k : {"norv.one", "norv.two", "norv.three"}) {
    ASSERT_EQ(write(k, k).status, ReplyStatus::ok);
  }
  patch("norv.two", "version", 2);
  spill(file_of("norv.three"), "garbage");
  const auto r = read({"norv.one", "norv.two", "norv.three"});
  EXPECT_EQ(r.status, ReplyStatus::failed);
  // The sentence is the one for `"norv.two"`, which stands before the garbage in `"norv.three"`.
  // No partial values come back for `"norv.one"`.
  EXPECT_EQ(r.message, "This local vault value uses an unsupported format.");
}

TEST_F(VaultTest, RemovalIsIdempotentAndKeepsTheVaultKey) {
  ASSERT_EQ(write("norv.theme", "dark").status, ReplyStatus::ok);
  // Removing a key that is already gone still succeeds, and removal never touches the vault key.
  EXPECT_EQ(remove("norv.theme").status, ReplyStatus::ok);
  EXPECT_EQ(remove("norv.theme").status, ReplyStatus::ok);
  EXPECT_FALSE(std::filesystem::exists(file_of("norv.theme")));
  EXPECT_TRUE(host.credentials.peek(kVaultId).has_value());
  EXPECT_EQ(read({"norv.theme"}).value, json::object());
}

TEST_F(VaultTest, ListingFindsTheStoredKeysOfAPrefixOnly) {
  auto list = [this](const std::string& prefix) {
    return host.run("quenby_list_storage_keys", {{"prefix", prefix}});
  };
  // Nothing stored yet, not even the folder.
  EXPECT_EQ(list("norv.picture.").value, json::array());
  for (const char* key : {"norv.picture.b2", "norv.picture.a1", "norv.pictures", "norv.theme"}) {
    ASSERT_EQ(write(key, "x").status, ReplyStatus::ok);
  }
  // What is not a value file of a key: a write cut short, a file of another spelling, a stranger.
  spill(host.vault_dir() / ("." + storage::value_file_name("norv.picture.c3") + ".tmp"), "x");
  spill(host.vault_dir() / (base64::encode_url_unpadded("norv.picture.d4") + "==.json"), "x");
  spill(host.vault_dir() / "notes.json", "x");
  spill(host.vault_dir() / (base64::encode_url_unpadded("other.picture.e5") + ".json"), "x");
  // Results come back sorted (`a1` before `b2`, though `b2` was written first), and
  // `"norv.pictures"` does not match the prefix `"norv.picture."`.
  EXPECT_EQ(list("norv.picture.").value, json({"norv.picture.a1", "norv.picture.b2"}));
  EXPECT_EQ(list("norv.").value.size(), 4U);
  ASSERT_EQ(remove("norv.picture.a1").status, ReplyStatus::ok);
  EXPECT_EQ(list("norv.picture.").value, json({"norv.picture.b2"}));
  EXPECT_EQ(list("other.").message, "That local vault key is not allowed.");
  // A missing prefix argument gives `bad_arguments`, while a prefix that breaks the key rule gives
  // the key sentence.
  EXPECT_EQ(host.run("quenby_list_storage_keys", json::object()).status,
            ReplyStatus::bad_arguments);
}

TEST_F(VaultTest, VaultKeyFailures) {
  using Faults = platform::MemoryCredentialStore::Faults;
  const struct {
    const char* name;
    Faults faults;
    std::optional<std::string> stored_key;
    std::string sentence;
  } cases[] = {
      {"store unavailable",
       {.unavailable = true},
       std::nullopt,
       "Quenby could not open the system keychain."},
      {"store locked",
       {.locked = true},
       std::nullopt,
       "Quenby could not read the local vault key."},
      {"cannot save a new key",
       {.fail_writes = true},
       std::nullopt,
       "Quenby could not save the local vault key."},
      {"damaged key", {}, "not base64", "The local vault key is not readable."},
      {"short key", {}, "AAAA", "The local vault key has an unexpected size."},
  };
  // Each case uses its own host. No value file may appear, and a stored damaged key (here
  // `"AAAA"`, 3 bytes after decoding) must be left exactly as it was.
  for (const auto& c : cases) {
    testing::TestHost h;
    if (c.stored_key) h.credentials.put(kVaultId, *c.stored_key);
    h.credentials.set_faults(c.faults);
    const auto w = h.run("quenby_write_storage_value", {{"key", "norv.x"}, {"value", "v"}});
    EXPECT_EQ(w.message, c.sentence) << c.name;
    EXPECT_FALSE(std::filesystem::exists(h.vault_dir() / storage::value_file_name("norv.x")))
        << c.name;
    // A damaged key is reported, never replaced.
    if (c.stored_key) {
      EXPECT_EQ(h.credentials.peek(kVaultId), c.stored_key) << c.name;
    }
  }
}

TEST_F(VaultTest, NoDataFolder) {
  platform::FixedDataFolder none(std::nullopt);
  // The table is built from a copy of the host's services with only the data folder swapped. All
  // three commands then fail with the same "could not locate" sentence.
  HostServices services = host.services;
  services.data_folder = &none;
  const CommandTable table(services);
  EXPECT_EQ(table.run("quenby_write_storage_value", {{"key", "norv.x"}, {"value", "v"}}).message,
            "Quenby could not locate the local app data folder.");
  EXPECT_EQ(table.run("quenby_remove_storage_value", {{"key", "norv.x"}}).message,
            "Quenby could not locate the local app data folder.");
  EXPECT_EQ(table.run("quenby_read_storage_values", {{"keys", {"norv.x"}}}).message,
            "Quenby could not locate the local app data folder.");
}

}  // namespace
}  // namespace quenby
