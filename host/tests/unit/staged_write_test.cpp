#include <gtest/gtest.h>

#include "storage/staged_writes.hpp"
#include "storage/vault.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

using nlohmann::json;

struct StagedWriteTest : ::testing::Test {
  testing::TestHost host;

  CommandReply part(const std::string& key, const std::string& upload, json index, json count,
                    const std::string& text) {
    return host.run("quenby_write_storage_value", {{"key", key},
                                                   {"value", text},
                                                   {"upload", upload},
                                                   {"part", std::move(index)},
                                                   {"parts", std::move(count)}});
  }
  std::optional<std::string> stored(const std::string& key) {
    const auto reply = host.run("quenby_read_storage_values", {{"keys", {key}}});
    EXPECT_EQ(reply.status, ReplyStatus::ok);
    if (!reply.value.contains(key)) return std::nullopt;
    return reply.value[key].get<std::string>();
  }
};

TEST_F(StagedWriteTest, PartsInOrderWriteTheWholeTextOnlyAtTheLast) {
  ASSERT_EQ(
      host.run("quenby_write_storage_value", {{"key", "norv.entries.v1"}, {"value", "old"}}).status,
      ReplyStatus::ok);
  EXPECT_EQ(part("norv.entries.v1", "u1", 0, 3, "[\"é").status, ReplyStatus::ok);
  EXPECT_EQ(part("norv.entries.v1", "u1", 1, 3, "\\\"").status, ReplyStatus::ok);
  // Until the last part the vault keeps the value it had.
  EXPECT_EQ(stored("norv.entries.v1"), "old");
  EXPECT_EQ(part("norv.entries.v1", "u1", 2, 3, "\"]").status, ReplyStatus::ok);
  EXPECT_EQ(stored("norv.entries.v1"), "[\"é\\\"\"]");
  EXPECT_EQ(storage::staged_writes().held_bytes(), 0U);
}

TEST_F(StagedWriteTest, AnUploadOutOfOrderIsRefusedAndWritesNothing) {
  const std::string sentence = "Quenby could not save that local vault value.";
  struct Case {
    const char* name;
    std::vector<std::tuple<std::string, int, int>> parts;  // upload, index, count
  };
  const std::vector<Case> cases = {
      {"a part skipped", {{"a", 0, 3}, {"a", 2, 3}}},
      {"a part of another upload", {{"a", 0, 2}, {"b", 1, 2}}},
      {"a later part without a first", {{"c", 1, 2}}},
      {"a place past the count", {{"d", 3, 3}}},
      {"a restarted upload loses the old parts", {{"e", 0, 3}, {"f", 0, 3}, {"e", 1, 3}}},
  };
  for (const auto& c : cases) {
    CommandReply last;
    for (const auto& [upload, index, count] : c.parts) {
      last = part("norv.x", upload, index, count, "piece");
    }
    EXPECT_EQ(last.status, ReplyStatus::failed) << c.name;
    EXPECT_EQ(last.message, sentence) << c.name;
    EXPECT_EQ(stored("norv.x"), std::nullopt) << c.name;
  }
  // A refused upload holds nothing; a whole write of the key drops an unfinished one.
  EXPECT_EQ(part("norv.x", "g", 0, 2, "held").status, ReplyStatus::ok);
  EXPECT_GT(storage::staged_writes().held_bytes(), 0U);
  EXPECT_EQ(host.run("quenby_write_storage_value", {{"key", "norv.x"}, {"value", "whole"}}).status,
            ReplyStatus::ok);
  EXPECT_EQ(storage::staged_writes().held_bytes(), 0U);
  EXPECT_EQ(part("norv.x", "g", 1, 2, "late").status, ReplyStatus::failed);
  EXPECT_EQ(stored("norv.x"), "whole");
}

TEST_F(StagedWriteTest, PartsAreCheckedLikeEveryArgumentAndTheKeyFirst) {
  EXPECT_EQ(part("norv.x", "u", "0", 2, "a").status, ReplyStatus::bad_arguments);
  EXPECT_EQ(part("norv.x", "u", 0.5, 2, "a").status, ReplyStatus::bad_arguments);
  const auto refused = part("not.a.key", "u", 0, 2, "a");
  EXPECT_EQ(refused.message, "That local vault key is not allowed.");
  EXPECT_EQ(storage::staged_writes().held_bytes(), 0U);
}

TEST(StagedWrites, ALimitOnHeldBytesRefusesAndFreesTheUpload) {
  storage::StagedWrites staged(8);
  EXPECT_TRUE(staged.take("k", "u", 0, 3, "12345").accepted);
  EXPECT_FALSE(staged.take("k", "u", 1, 3, "6789").accepted);
  EXPECT_EQ(staged.held_bytes(), 0U);
  const auto whole = staged.take("k", "v", 0, 1, "ok");
  EXPECT_TRUE(whole.accepted);
  EXPECT_EQ(whole.complete, "ok");
}

}  // namespace
}  // namespace quenby
