// Write safety of the vault: issue order under concurrency, whole-file replacement across
// crashes, and failed writes that leave the earlier value in place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <random>

#include "run/command_dispatcher.hpp"
#include "storage/vault.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

using nlohmann::json;

std::size_t stray_temporary_files(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().ends_with(".tmp")) ++n;
  }
  return n;
}

TEST(VaultOrder, OverlappingWritesAndRemovalsOfOneKeyEndWithTheLastIssued) {
  testing::TestHost host;
  WorkerPool pool(4);
  CommandDispatcher dispatcher(*host.table, pool);

  std::mutex mutex;
  std::condition_variable all_done;
  std::size_t finished = 0;
  std::map<std::string, std::vector<int>> completion;  // per key, the order replies came back

  constexpr int kOps = 400;
  const std::vector<std::string> keys = {"norv.entries.v1", "norv.entryDrafts.v1", "norv.theme"};
  std::mt19937 rng(7);
  std::map<std::string, std::optional<std::string>> expected;
  for (int i = 0; i < kOps; ++i) {
    const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
    const bool removal = rng() % 5 == 0;
    auto done = [&, key, i](CommandReply reply) {
      EXPECT_EQ(reply.status, ReplyStatus::ok) << reply.message;
      const std::lock_guard lock(mutex);
      completion[key].push_back(i);
      if (++finished == kOps) all_done.notify_one();
    };
    if (removal) {
      dispatcher.dispatch("quenby_remove_storage_value", {{"key", key}}, done);
      expected[key] = std::nullopt;
    } else {
      // Sizes vary so a slow large write is often followed by a quick small one.
      const std::string value =
          "v" + std::to_string(i) + std::string(rng() % 3 == 0 ? 200000 : 10, '.');
      dispatcher.dispatch("quenby_write_storage_value", {{"key", key}, {"value", value}}, done);
      expected[key] = value;
    }
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(all_done.wait_for(lock, std::chrono::minutes(2), [&] { return finished == kOps; }));
  }
  for (const auto& key : keys) {
    const auto& order = completion[key];
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << key;
    const auto reply = host.run("quenby_read_storage_values", {{"keys", {key}}});
    ASSERT_EQ(reply.status, ReplyStatus::ok);
    if (expected[key]) {
      EXPECT_EQ(reply.value.value(key, std::string("<absent>")), *expected[key]) << key;
    } else {
      EXPECT_FALSE(reply.value.contains(key)) << key;
    }
  }
  EXPECT_EQ(stray_temporary_files(host.vault_dir()), 0U);
}

// A new user's first start writes several values at the same moment, before any vault key
// exists. Every one of them must end up sealed under the one key that was stored; a value
// sealed under a key that a later write replaced could never be opened again.
TEST(VaultFirstRun, SimultaneousFirstWritesAllReadBack) {
  constexpr int kRounds = 4;
  constexpr int kWrites = 24;
  for (int round = 0; round < kRounds; ++round) {
    testing::TestHost host;  // an empty data folder and a new, empty credential store
    // Each store call takes a moment, as a real keyring's does, so the writes overlap inside
    // the key lookup instead of finishing one after another.
    host.credentials.set_faults({.delay = std::chrono::milliseconds(3)});
    WorkerPool pool(kWrites);
    CommandDispatcher dispatcher(*host.table, pool);

    std::mutex mutex;
    std::condition_variable all_done;
    int finished = 0;
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("norv.first." + std::to_string(i));
    for (const auto& key : keys) {
      dispatcher.dispatch("quenby_write_storage_value",
                          {{"key", key}, {"value", "value of " + key}}, [&](CommandReply reply) {
                            EXPECT_EQ(reply.status, ReplyStatus::ok) << reply.message;
                            const std::lock_guard lock(mutex);
                            if (++finished == kWrites) all_done.notify_one();
                          });
    }
    {
      std::unique_lock lock(mutex);
      ASSERT_TRUE(
          all_done.wait_for(lock, std::chrono::minutes(1), [&] { return finished == kWrites; }));
    }
    host.credentials.set_faults({});
    const auto reply = host.run("quenby_read_storage_values", {{"keys", keys}});
    ASSERT_EQ(reply.status, ReplyStatus::ok) << "round " << round << ": " << reply.message;
    for (const auto& key : keys) EXPECT_EQ(reply.value.value(key, "<absent>"), "value of " + key);
    EXPECT_EQ(host.credentials.size(), 1U) << "round " << round;
  }
}

TEST(VaultCrash, AKilledWriterLeavesAWholeOldOrNewFile) {
  testing::TempDir temp;
  const platform::FixedDataFolder folder(temp.path());
  platform::MemoryCredentialStore store;
  const storage::Vault vault(folder, store);
  ASSERT_TRUE(
      vault.write_value("norv.entries.v1", "initial"));  // creates the vault key the child inherits
  const auto file = temp.path() / "vault" / storage::value_file_name("norv.entries.v1");

  std::mt19937 rng(11);
  constexpr int kKills = 40;
  for (int round = 0; round < kKills; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (unsigned n = 0;; ++n) {
        // Values of 1 KB to 512 KB: the larger ones keep the writer inside a write often.
        const std::size_t size = 1024U << (n % 10);
        (void)vault.write_value("norv.entries.v1",
                                "value-" + std::to_string(n) + ":" + std::string(size, 'x'));
      }
    }
    ::usleep(2000 + rng() % 30000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    auto values = vault.read_values({"norv.entries.v1"});
    ASSERT_TRUE(values) << "round " << round << ": " << values.error().message;
    ASSERT_EQ(values->size(), 1U);
    const std::string& v = (*values)[0].second;
    if (v != "initial") {
      ASSERT_TRUE(v.starts_with("value-")) << "round " << round;
      const auto colon = v.find(':');
      ASSERT_NE(colon, std::string::npos);
      const unsigned n = static_cast<unsigned>(std::stoul(v.substr(6, colon - 6)));
      EXPECT_EQ(v.size() - colon - 1, std::size_t{1024U << (n % 10)}) << "a truncated value";
    }
    EXPECT_LE(stray_temporary_files(temp.path() / "vault"), 1U) << "temporary files pile up";
  }
  // The next write tidies the one stray temporary file a kill may leave.
  ASSERT_TRUE(vault.write_value("norv.entries.v1", "after"));
  EXPECT_EQ(stray_temporary_files(temp.path() / "vault"), 0U);
}

TEST(VaultCrash, TheStartSweepRemovesStrayTemporaryFilesButNotOneBeingWritten) {
  testing::TempDir temp;
  const platform::FixedDataFolder folder(temp.path());
  platform::MemoryCredentialStore store;
  const storage::Vault vault(folder, store);
  ASSERT_TRUE(vault.write_value("norv.entries.v1", "kept"));
  const auto dir = temp.path() / "vault";
  const auto value_file = [&](const char* key) { return dir / storage::value_file_name(key); };

  // Two writes cut short by a kill, and one that another process is making right now.
  for (const char* key : {"norv.entries.v1", "norv.theme"}) {
    std::ofstream(storage::temporary_path_for(value_file(key))) << "half a value";
  }
  const auto in_progress = storage::temporary_path_for(value_file("norv.entryDrafts.v1"));
  const int writer = ::open(in_progress.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  EXPECT_EQ(storage::sweep_stray_temporary_files(folder), 2U);
  EXPECT_EQ(stray_temporary_files(dir), 1U);
  EXPECT_TRUE(std::filesystem::exists(in_progress));
  EXPECT_TRUE(std::filesystem::exists(dir / storage::kKeyLockFileName));  // not a stray
  ::close(writer);
  EXPECT_EQ(storage::sweep_stray_temporary_files(folder), 1U);
  EXPECT_EQ(stray_temporary_files(dir), 0U);

  const auto values = vault.read_values({"norv.entries.v1"});
  ASSERT_TRUE(values);
  EXPECT_EQ((*values)[0].second, "kept");
  // No vault folder yet: nothing to do.
  testing::TempDir empty;
  EXPECT_EQ(storage::sweep_stray_temporary_files(platform::FixedDataFolder(empty.path())), 0U);
}

long full_disk_write(int /*fd*/, const void* /*data*/, unsigned long size) {
  // Accept part of the first chunk, then report a full disk.
  static thread_local int calls = 0;
  if (++calls % 2 == 1) return static_cast<long>(size / 2);
  errno = ENOSPC;
  return -1;
}

TEST(VaultFaults, FailedWritesKeepTheEarlierValueAndLeaveNoTemporaryFile) {
  testing::TempDir temp;
  const platform::FixedDataFolder folder(temp.path());
  platform::MemoryCredentialStore store;
  const storage::Vault vault(folder, store);
  ASSERT_TRUE(vault.write_value("norv.theme", "light"));
  const auto dir = temp.path() / "vault";
  const auto read_theme = [&] {
    auto values = vault.read_values({"norv.theme"});
    return values && values->size() == 1 ? (*values)[0].second : std::string("<unreadable>");
  };

  // A full disk part-way through the write.
  auto full = vault.write_value("norv.theme", std::string(100000, 'd'), full_disk_write);
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().message, "Quenby could not save that local vault value.");
  EXPECT_EQ(read_theme(), "light");
  EXPECT_EQ(stray_temporary_files(dir), 0U);

  // The temporary file cannot be created.
  const auto blocker = storage::temporary_path_for(dir / storage::value_file_name("norv.theme"));
  std::filesystem::create_directory(blocker);
  auto blocked = vault.write_value("norv.theme", "dark");
  EXPECT_EQ(blocked.error().message, "Quenby could not save that local vault value.");
  EXPECT_EQ(read_theme(), "light");
  std::filesystem::remove(blocker);

  // A read-only vault folder (permissions do not bind the superuser, so only as a user).
  if (::geteuid() != 0) {
    ::chmod(dir.c_str(), 0500);
    auto readonly = vault.write_value("norv.theme", "dark");
    EXPECT_EQ(readonly.error().message, "Quenby could not save that local vault value.");
    EXPECT_EQ(vault.remove_value("norv.theme").error().message,
              "Quenby could not remove that local vault value.");
    EXPECT_EQ(read_theme(), "light");
    ::chmod(dir.c_str(), 0700);
  }

  // The vault folder cannot be made: something else has the data folder's name.
  testing::TempDir other;
  std::ofstream(other.path() / "app") << "not a folder";
  const platform::FixedDataFolder file_in_the_way(other.path() / "app");
  const storage::Vault broken(file_in_the_way, store);
  EXPECT_EQ(broken.write_value("norv.theme", "dark").error().message,
            "Quenby could not prepare the local vault folder.");
  EXPECT_EQ(broken.read_values({"norv.theme"}).error().message,
            "Quenby could not read the local vault.");
}

}  // namespace
}  // namespace quenby
