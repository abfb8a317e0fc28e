// A new user's first start against the real keyring: the interface writes the journals, the
// sample entries and more at the same moment, before any vault key exists. Every value must
// read back afterwards, whether the writes come through one process or from two programs
// sharing the data folder (a window and a serve mode, say).
//
// Runs inside a private D-Bus session with a new gnome-keyring (scripts/with-private-keyring.sh);
// each round removes the vault key again, so it starts from a keyring without one.

#include <gtest/gtest.h>

#include <condition_variable>
#include <latch>
#include <thread>

#include "platform/linux/secret_service_store.hpp"
#include "run/command_dispatcher.hpp"
#include "storage/vault.hpp"
#include "support/serve_program.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

using nlohmann::json;

constexpr int kRounds = 3;

void forget_vault_key(platform::CredentialStore& store) {
  auto entry =
      store.open({std::string(storage::kVaultKeyService), std::string(storage::kVaultKeyAccount)});
  ASSERT_NE(entry, nullptr);
  const auto removed = entry->remove();
  ASSERT_TRUE(removed.ok || removed.error == platform::CredentialError::no_entry);
}

std::vector<std::string> first_run_keys(const std::string& prefix, int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("norv." + prefix + std::to_string(i));
  return keys;
}

TEST(FirstRun, SimultaneousWritesThroughTheDispatcherAllReadBack) {
  const auto store = platform::make_secret_service_store();
  constexpr int kWrites = 24;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    forget_vault_key(*store);
    testing::TestHost host;  // an empty data folder
    HostServices services = host.services;
    services.credentials = store.get();
    const CommandTable table(services);
    WorkerPool pool(kWrites);
    CommandDispatcher dispatcher(table, pool);

    const auto keys = first_run_keys("first.", kWrites);
    std::mutex mutex;
    std::condition_variable all_done;
    int finished = 0;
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
          all_done.wait_for(lock, std::chrono::minutes(2), [&] { return finished == kWrites; }));
    }
    const auto read = table.run("quenby_read_storage_values", {{"keys", keys}});
    ASSERT_EQ(read.status, ReplyStatus::ok) << read.message;
    for (const auto& key : keys) EXPECT_EQ(read.value.value(key, "<absent>"), "value of " + key);
  }
}

TEST(FirstRun, TwoProgramsOnOneDataFolderAllReadBack) {
  const auto store = platform::make_secret_service_store();
  constexpr int kWritesEach = 16;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    forget_vault_key(*store);
    testing::TempDir data;
    testing::ServeOptions options;
    options.data_home = data.path();
    options.keyring = true;
    testing::ServeProgram first(QUENBY_PROGRAM, options);
    testing::ServeProgram second(QUENBY_PROGRAM, options);
    const auto first_address = first.address();
    const auto second_address = second.address();
    ASSERT_TRUE(first_address && second_address) << first.first_line() << second.first_line();

    // Every write waits at the latch, so both programs get all of them at once.
    const std::vector<std::pair<const testing::ServeProgram::Address*, std::vector<std::string>>>
        programs = {{&*first_address, first_run_keys("one.", kWritesEach)},
                    {&*second_address, first_run_keys("two.", kWritesEach)}};
    std::latch start(2 * kWritesEach);
    std::vector<std::thread> writers;
    std::mutex mutex;
    std::vector<std::string> failures;
    for (const auto& [address, keys] : programs) {
      for (const auto& key : keys) {
        writers.emplace_back([&, address, key] {
          testing::CommandClient client(address->port, address->token);
          start.arrive_and_wait();
          const auto answer = client.run("quenby_write_storage_value",
                                         {{"key", key}, {"value", "value of " + key}});
          if (!answer || answer->status != 200) {
            const std::lock_guard lock(mutex);
            failures.push_back(key + ": " + (answer ? answer->body.dump() : "no answer"));
          }
        });
      }
    }
    for (auto& writer : writers) writer.join();
    EXPECT_TRUE(failures.empty()) << failures.front();

    std::vector<std::string> all = programs[0].second;
    all.insert(all.end(), programs[1].second.begin(), programs[1].second.end());
    for (const auto& [address, keys] : programs) {
      testing::CommandClient client(address->port, address->token);
      const auto read = client.run("quenby_read_storage_values", {{"keys", all}});
      ASSERT_TRUE(read);
      ASSERT_EQ(read->status, 200) << read->body.dump();
      for (const auto& key : all) EXPECT_EQ(read->body.value(key, "<absent>"), "value of " + key);
    }
  }
}

}  // namespace
}  // namespace quenby
