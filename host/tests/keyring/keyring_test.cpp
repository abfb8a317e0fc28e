// Runs against a real Secret Service. ctest starts each group in its own private D-Bus session
// with a throwaway gnome-keyring (scripts/with-private-keyring.sh); never the user's keyring.

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include "platform/linux/secret_service_store.hpp"
#include "storage/vault.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

using platform::CredentialError;

constexpr std::chrono::milliseconds kShort{3000};

platform::CredentialEntryId vault_id() {
  return {std::string(storage::kVaultKeyService), std::string(storage::kVaultKeyAccount)};
}

TEST(UnlockedKeyring, EntryRoundTripAndNoEntryOutcomes) {
  auto store = platform::make_secret_service_store(kShort);
  auto entry = store->open({"Quenby Test Service", "account-1"});
  ASSERT_NE(entry, nullptr);

  auto missing = entry->read();
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, CredentialError::no_entry);
  EXPECT_EQ(entry->remove().error, CredentialError::no_entry);

  ASSERT_TRUE(entry->write("first").ok);
  ASSERT_TRUE(entry->write("second \xC3\xA9").ok);  // replaces, never duplicates
  auto read = entry->read();
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.value, "second \xC3\xA9");

  // Another account of the same service is another entry.
  auto other = store->open({"Quenby Test Service", "account-2"});
  EXPECT_EQ(other->read().error, CredentialError::no_entry);

  ASSERT_TRUE(entry->remove().ok);
  EXPECT_EQ(entry->read().error, CredentialError::no_entry);
}

// One store keeps its connection; what other programs change in the keyring meanwhile is what
// its next read sees (nothing read is kept between calls).
TEST(UnlockedKeyring, ReadsFollowWhatOthersChange) {
  auto mine = platform::make_secret_service_store(kShort);
  auto other = platform::make_secret_service_store(kShort);
  const platform::CredentialEntryId id{"Quenby Test Service", "shared"};
  ASSERT_TRUE(other->open(id)->write("first").ok);
  auto entry = mine->open(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->read().value, "first");

  ASSERT_TRUE(other->open(id)->write("replaced").ok);
  EXPECT_EQ(entry->read().value, "replaced");
  ASSERT_TRUE(other->open(id)->remove().ok);
  EXPECT_EQ(entry->read().error, CredentialError::no_entry);
  ASSERT_TRUE(other->open(id)->write("again").ok);
  EXPECT_EQ(entry->read().value, "again");
  ASSERT_TRUE(entry->remove().ok);
  EXPECT_EQ(other->open(id)->read().error, CredentialError::no_entry);
}

TEST(UnlockedKeyring, VaultKeepsItsKeyInTheKeyring) {
  auto store = platform::make_secret_service_store(kShort);
  testing::TempDir temp;
  const platform::FixedDataFolder folder(temp.path());
  const storage::Vault vault(folder, *store);
  ASSERT_TRUE(vault.write_value("norv.theme", "dark"));
  auto key = store->open(vault_id())->read();
  ASSERT_TRUE(key.ok);
  EXPECT_EQ(key.value.size(), 44U);
  auto values = vault.read_values({"norv.theme"});
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 1U);
  EXPECT_EQ((*values)[0].second, "dark");
}

// Locks every collection of the private keyring. No prompter is reachable in the test
// session, so an unlock attempt is refused or times out.
void lock_everything() {
  GError* error = nullptr;
  SecretService* service =
      secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
  ASSERT_NE(service, nullptr);
  GList* collections = secret_service_get_collections(service);
  GList* locked = nullptr;
  secret_service_lock_sync(service, collections, nullptr, &locked, &error);
  ASSERT_EQ(error, nullptr);
  EXPECT_GT(g_list_length(locked), 0U);
  g_list_free_full(locked, g_object_unref);
  g_list_free_full(collections, g_object_unref);
  g_object_unref(service);
}

TEST(LockedKeyring, IsNeverTakenForAMissingVaultKey) {
  auto store = platform::make_secret_service_store(kShort);
  // An earlier value exists under a real key.
  testing::TempDir temp;
  const platform::FixedDataFolder folder(temp.path());
  const storage::Vault vault(folder, *store);
  ASSERT_TRUE(vault.write_value("norv.entries.v1", "[]"));
  const std::string file =
      (temp.path() / "vault" / storage::value_file_name("norv.entries.v1")).string();

  lock_everything();

  auto entry = store->open(vault_id());
  ASSERT_NE(entry, nullptr);
  const auto read = entry->read();
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, CredentialError::failed);  // "could not look", not "nothing there"

  // Writes and reads fail with the read sentence and leave the stored value alone.
  const auto write = vault.write_value("norv.entries.v1", "[1]");
  ASSERT_FALSE(write);
  EXPECT_EQ(write.error().message, "Quenby could not read the local vault key.");
  const auto reread = vault.read_values({"norv.entries.v1"});
  ASSERT_FALSE(reread);
  EXPECT_EQ(reread.error().message, "Quenby could not read the local vault key.");

  // A never-seen provider id in a locked keyring is a read failure too, not "no key".
  auto provider = store->open({"Quenby AI Provider Keys", "openai-main"});
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->read().error, CredentialError::failed);
}

TEST(NoService, EveryCallFailsWithTheOpenSentence) {
  auto store = platform::make_secret_service_store(kShort);
  EXPECT_EQ(store->open(vault_id()), nullptr);
  testing::TempDir temp;
  const platform::FixedDataFolder folder(temp.path());
  const storage::Vault vault(folder, *store);
  const auto write = vault.write_value("norv.theme", "dark");
  ASSERT_FALSE(write);
  EXPECT_EQ(write.error().message, "Quenby could not open the system keychain.");
  EXPECT_FALSE(
      std::filesystem::exists(temp.path() / "vault" / storage::value_file_name("norv.theme")));
}

}  // namespace
}  // namespace quenby
