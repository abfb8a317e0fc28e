// Vault commands never queue behind commands that wait on the network.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "gateway_support.hpp"
#include "run/command_dispatcher.hpp"

namespace quenby {
namespace {

using testing::CannedReply;

TEST(NetworkWorkers, AVaultWriteAnswersWhileEveryNetworkThreadWaitsOnASilentModelService) {
  testing::TestHost host;
  std::mutex mutex;
  std::condition_variable changed;
  int network_answers = 0;
  int network_answers_when_saved = -1;

  WorkerPool storage(2);
  WorkerPool network(2);
  CommandDispatcher dispatcher(*host.table, storage, network);
  // Declared last so it goes first: its silent connections close and the pool threads end.
  testing::FakeServer server;
  server.set_reply({.status = 200, .body = "", .send = CannedReply::Send::nothing});
  host.endpoints.ollama = server.base_url();
  host.endpoints.ollama_pull_timeout = std::chrono::seconds(60);
  host.endpoints.ollama_check_timeout = std::chrono::seconds(60);

  const auto network_done = [&](CommandReply) {
    const std::lock_guard lock(mutex);
    ++network_answers;
    changed.notify_all();
  };
  // Two downloads take both network threads; a third and a check wait for one.
  for (int i = 0; i < 3; ++i) {
    dispatcher.dispatch("quenby_pull_ollama_model", {{"model", "llama3"}}, network_done);
  }
  dispatcher.dispatch("quenby_check_ollama", nlohmann::json::object(), network_done);

  CommandReply saved;
  dispatcher.dispatch("quenby_write_storage_value",
                      {{"key", "norv.entryDrafts.v1"}, {"value", std::string(2048, 'd')}},
                      [&](CommandReply reply) {
                        const std::lock_guard lock(mutex);
                        saved = std::move(reply);
                        network_answers_when_saved = network_answers;
                        changed.notify_all();
                      });
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30),
                               [&] { return network_answers_when_saved >= 0; }));
  EXPECT_EQ(saved.status, ReplyStatus::ok) << saved.message;
  EXPECT_EQ(network_answers_when_saved, 0);
}

}  // namespace
}  // namespace quenby
