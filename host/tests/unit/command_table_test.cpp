/*
 * Checks the command table's contract: its exact set of commands and which one runs synchronously,
 * byte-exact name matching, and argument checks that run before any body. It also checks that an
 * exception thrown by a service object becomes that command's own failure sentence, and that the
 * log names the command without the exception text. The last test looks at the worker pool alone:
 * a task that throws must not stop later tasks in its lane or on the pool.
 */
#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>

#include "run/command_dispatcher.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

TEST(CommandTable, HasExactlyItsCommandsAndOneSynchronous) {
  testing::TestHost host;
  const std::vector<std::string> names = {"quenby_read_storage_values",
                                          "quenby_write_storage_value",
                                          "quenby_remove_storage_value",
                                          "quenby_write_backup_file",
                                          "quenby_list_storage_keys",
                                          "quenby_save_cloud_provider_secret",
                                          "quenby_get_cloud_provider_secret",
                                          "quenby_has_cloud_provider_secret",
                                          "quenby_remove_cloud_provider_secret",
                                          "quenby_create_ai_approval_token",
                                          "quenby_run_approved_ai_request",
                                          "quenby_check_ollama",
                                          "quenby_pull_ollama_model",
                                          "quenby_open_external_url",
                                          "quenby_choose_backup_folder"};
  // Checking the size first makes the lookup loop an exact match: every listed name is found and
  // the table has no extra commands.
  ASSERT_EQ(host.table->commands().size(), names.size());
  for (const auto& name : names) {
    const CommandDefinition* definition = host.table->find(name);
    ASSERT_NE(definition, nullptr) << name;
    // Only the approval-token command is synchronous.
    EXPECT_EQ(definition->synchronous, name == "quenby_create_ai_approval_token") << name;
  }
}

TEST(CommandTable, NamesMatchByteForByte) {
  testing::TestHost host;
  // The arguments are valid for the read command, so each unknown_command reply comes from the
  // name alone: a change of case, a trailing space, an empty name or an unknown one.
  for (const char* name : {"QUENBY_READ_STORAGE_VALUES", "quenby_read_storage_Values",
                           "quenby_read_storage_values ", "", "quenby_unknown"}) {
    const auto reply = host.run(name, {{"keys", nlohmann::json::array()}});
    EXPECT_EQ(reply.status, ReplyStatus::unknown_command) << name;
  }
}

TEST(CommandTable, ArgumentsAreCheckedBeforeTheBodyRuns) {
  testing::TestHost host;
  struct Case {
    const char* command;
    nlohmann::json args;
    ReplyStatus expected;
  };
  // The refused cases are a missing value, a number or null value, an array in place of an object,
  // a non-string entry in the key list, a string in place of the list, and a missing providerId.
  const std::vector<Case> cases = {
      {"quenby_write_storage_value", {{"key", "norv.x"}}, ReplyStatus::bad_arguments},
      {"quenby_write_storage_value", {{"key", "norv.x"}, {"value", 5}}, ReplyStatus::bad_arguments},
      {"quenby_write_storage_value",
       {{"key", "norv.x"}, {"value", nullptr}},
       ReplyStatus::bad_arguments},
      {"quenby_write_storage_value", nlohmann::json::array(), ReplyStatus::bad_arguments},
      {"quenby_read_storage_values", {{"keys", {"norv.a", 3}}}, ReplyStatus::bad_arguments},
      {"quenby_read_storage_values", {{"keys", "norv.a"}}, ReplyStatus::bad_arguments},
      {"quenby_has_cloud_provider_secret", nlohmann::json::object(), ReplyStatus::bad_arguments},
      // Keys that are not listed are ignored.
      {"quenby_read_storage_values",
       {{"keys", nlohmann::json::array()}, {"extra", true}},
       ReplyStatus::ok},
  };
  for (const auto& c : cases) {
    const auto reply = host.run(c.command, c.args);
    EXPECT_EQ(reply.status, c.expected) << c.command << " " << c.args.dump();
    if (c.expected == ReplyStatus::bad_arguments) {
      // Every refusal carries a message for the caller.
      EXPECT_FALSE(reply.message.empty());
    }
  }
  // Nothing ran: no vault folder, no vault key.
  EXPECT_FALSE(std::filesystem::exists(host.vault_dir()));
  EXPECT_EQ(host.credentials.size(), 0U);
}

// An empty key list is valid and replies with an empty object, not null or an array.
TEST(CommandTable, EmptyKeyListReadsAsEmptyObject) {
  testing::TestHost host;
  const auto reply = host.run("quenby_read_storage_values", {{"keys", nlohmann::json::array()}});
  ASSERT_EQ(reply.status, ReplyStatus::ok);
  EXPECT_EQ(reply.value, nlohmann::json::object());
}

// A key store and an opener that throw, carrying a value in the exception's message.
constexpr const char* kThrownValue = "sk-planted-secret-value";

class ThrowingStore final : public platform::CredentialStore {
 public:
  // Every open throws, so each keychain command fails inside its body after its arguments have
  // passed.
  std::unique_ptr<platform::CredentialEntry> open(const platform::CredentialEntryId&) override {
    throw std::runtime_error(kThrownValue);
  }
};

class ThrowingOpener final : public platform::UrlOpener {
 public:
  bool open(const std::string&) override { throw std::length_error(kThrownValue); }
};

TEST(CommandTable, AnExceptionInABodyBecomesItsSentenceAndIsLoggedWithoutValues) {
  testing::TestHost host;
  ThrowingStore store;
  ThrowingOpener opener;
  // Changes a copy of the host's services so the host's own table keeps its working store and
  // opener.
  HostServices services = host.services;
  services.credentials = &store;
  services.url_opener = &opener;
  const CommandTable table(services);
  struct Case {
    const char* command;
    nlohmann::json args;
    std::string sentence;
  };
  const std::vector<Case> cases = {
      {"quenby_write_storage_value",
       {{"key", "norv.x"}, {"value", "v"}},
       "Quenby could not save that local vault value."},
      {"quenby_save_cloud_provider_secret",
       {{"providerId", "openai"}, {"apiKey", "k"}},
       "Quenby could not save that key in the system keychain."},
      {"quenby_has_cloud_provider_secret",
       {{"providerId", "openai"}},
       "Quenby could not read that key from the system keychain."},
      {"quenby_remove_cloud_provider_secret",
       {{"providerId", "openai"}},
       "Quenby could not remove that key from the system keychain."},
      {"quenby_open_external_url",
       {{"url", "https://ollama.com"}},
       "Quenby could not open that link."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ::testing::internal::CaptureStderr();
    const auto reply = table.run(c.command, c.args);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reply.status, ReplyStatus::failed);
    EXPECT_EQ(reply.message, c.sentence);
    EXPECT_NE(log.find(c.command), std::string::npos) << log;
    EXPECT_EQ(log.find(kThrownValue), std::string::npos) << log;
  }
  // Every command has a sentence of its own for such a fault.
  for (const auto& definition : table.commands()) {
    EXPECT_FALSE(definition.fault_sentence.empty()) << definition.name;
  }
}

TEST(WorkerPool, ATaskThatThrowsEndsNeitherItsThreadNorItsLane) {
  // One worker runs a throwing task and then a second task in the same lane, plus a task outside
  // any lane. The latch reaches zero only if both of the later tasks run, so wait returning shows
  // the throw ended neither the thread nor the lane.
  WorkerPool pool(1);
  std::latch done(2);
  ::testing::internal::CaptureStderr();
  pool.post_in_lane("key:norv.x", [] { throw std::runtime_error(kThrownValue); });
  pool.post_in_lane("key:norv.x", [&done] { done.count_down(); });
  pool.post([&done] { done.count_down(); });
  done.wait();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find(kThrownValue), std::string::npos) << log;
  // The log names the exception type but not its message.
  EXPECT_NE(log.find("std::runtime_error"), std::string::npos) << log;
}

}  // namespace
}  // namespace quenby
