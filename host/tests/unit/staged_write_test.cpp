/*
 * Tests storage writes sent in numbered parts, through the write command and through the
 * StagedWrites store directly. An upload's parts are held until the last one arrives, and only
 * then is the joined text written. A part out of order, with another count, or for an upload that
 * was never started drops the held parts and fails. The fixture's part() sends one part and
 * stored() reads a key back through the read command. Several tests check the shared store from
 * storage::staged_writes() to confirm that refused or finished uploads hold nothing.
 */
#include <gtest/gtest.h>

#include <thread>

#include "storage/staged_writes.hpp"
#include "storage/vault.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

using nlohmann::json;

struct StagedWriteTest : ::testing::Test {
  testing::TestHost host;

  // index and count are json so tests can send a string or a fraction and see it refused as a bad
  // argument.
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
    // A key with no stored value is missing from the reply object, which is read here as nullopt.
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
  // The stored value is the three parts joined as sent; the escapes inside them are not
  // interpreted.
  EXPECT_EQ(stored("norv.entries.v1"), "[\"é\\\"\"]");
  // Finishing an upload releases all of its held bytes.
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
      // The count is fixed by the first part: a later part cannot shorten the upload to end it.
      {"a count that shrinks", {{"h", 0, 3}, {"h", 1, 2}}},
      {"a count that grows", {{"i", 0, 2}, {"i", 1, 3}}},
      {"a name past 64 bytes", {{std::string(65, 'n'), 0, 2}}},
      {"an empty name", {{"", 0, 2}}},
  };
  for (const auto& c : cases) {
    CommandReply last;
    // Only the reply to each case's last part is checked; earlier parts may have been accepted.
    for (const auto& [upload, index, count] : c.parts) {
      last = part("norv.x", upload, index, count, "piece");
    }
    EXPECT_EQ(last.status, ReplyStatus::failed) << c.name;
    EXPECT_EQ(last.message, sentence) << c.name;
    // norv.x was never written, so a partial write would show up here.
    EXPECT_EQ(stored("norv.x"), std::nullopt) << c.name;
  }
  // A refused upload holds nothing; a whole write of the key drops an unfinished one.
  EXPECT_EQ(part("norv.x", "g", 0, 2, "held").status, ReplyStatus::ok);
  EXPECT_GT(storage::staged_writes().held_bytes(), 0U);
  EXPECT_EQ(host.run("quenby_write_storage_value", {{"key", "norv.x"}, {"value", "whole"}}).status,
            ReplyStatus::ok);
  EXPECT_EQ(storage::staged_writes().held_bytes(), 0U);
  // The whole write dropped upload g, so its last part finds nothing to finish.
  EXPECT_EQ(part("norv.x", "g", 1, 2, "late").status, ReplyStatus::failed);
  EXPECT_EQ(stored("norv.x"), "whole");
}

TEST_F(StagedWriteTest, PartsAreCheckedLikeEveryArgumentAndTheKeyFirst) {
  // Type errors in part are bad arguments. The key is checked before any part is held, so nothing
  // stays held after the refusal.
  EXPECT_EQ(part("norv.x", "u", "0", 2, "a").status, ReplyStatus::bad_arguments);
  EXPECT_EQ(part("norv.x", "u", 0.5, 2, "a").status, ReplyStatus::bad_arguments);
  const auto refused = part("not.a.key", "u", 0, 2, "a");
  EXPECT_EQ(refused.message, "That local vault key is not allowed.");
  EXPECT_EQ(storage::staged_writes().held_bytes(), 0U);
}

TEST_F(StagedWriteTest, AnUploadWithAChangedCountLeavesTheValueAsItWas) {
  ASSERT_EQ(
      host.run("quenby_write_storage_value", {{"key", "norv.entries.v1"}, {"value", "old"}}).status,
      ReplyStatus::ok);
  EXPECT_EQ(part("norv.entries.v1", "u", 0, 3, "AAA").status, ReplyStatus::ok);
  const auto refused = part("norv.entries.v1", "u", 1, 2, "BBB");
  EXPECT_EQ(refused.status, ReplyStatus::failed);
  EXPECT_EQ(refused.message, "Quenby could not save that local vault value.");
  EXPECT_EQ(stored("norv.entries.v1"), "old");
  // The upload is gone: its true last part finds nothing to finish.
  EXPECT_EQ(part("norv.entries.v1", "u", 2, 3, "CCC").status, ReplyStatus::failed);
  EXPECT_EQ(stored("norv.entries.v1"), "old");
  // Both refusals leave no upload open.
  EXPECT_EQ(storage::staged_writes().upload_count(), 0U);
}

TEST(StagedWrites, ALimitOnHeldBytesRefusesAndFreesTheUpload) {
  // room fits two uploads' fixed overhead. The second part alone is room bytes, so it cannot fit
  // beside the first, and refusing it frees the first part as well.
  const std::size_t room = 2 * storage::StagedWrites::kUploadOverheadBytes;
  storage::StagedWrites staged(room);
  EXPECT_TRUE(staged.take("k", "u", 0, 3, "12345").accepted);
  EXPECT_FALSE(staged.take("k", "u", 1, 3, std::string(room, 'x')).accepted);
  EXPECT_EQ(staged.held_bytes(), 0U);
  // A one-part upload is complete at once, and take returns its text in complete.
  const auto whole = staged.take("k", "v", 0, 1, "ok");
  EXPECT_TRUE(whole.accepted);
  EXPECT_EQ(whole.complete, "ok");
  // Empty parts still cost room: uploads without text cannot pile up without end.
  std::size_t accepted = 0;
  // Each empty first part still costs its overhead, so fewer than two of the ten may be accepted.
  for (int i = 0; i < 10; ++i) accepted += staged.take("k" + std::to_string(i), "u", 0, 2, "").accepted;
  EXPECT_LT(accepted, 2U);
}

TEST(StagedWrites, AnUploadThatHearsNothingForAMinuteIsDropped) {
  storage::StagedWrites staged(1 << 20);
  const auto start = storage::StagedWrites::Clock::now();
  ASSERT_TRUE(staged.take("norv.a", "u", 0, 3, "first").accepted);
  ASSERT_TRUE(staged.take("norv.b", "v", 0, 2, "other").accepted);
  // Thirty seconds of quiet keeps both uploads.
  staged.drop_idle(start + std::chrono::seconds(30));
  EXPECT_EQ(staged.upload_count(), 2U);
  ASSERT_TRUE(staged.take("norv.a", "u", 1, 3, "second").accepted);  // a part resets its wait
  // Sixty seconds past the second part is idle for both: u's wait restarted at that part, and v's
  // has run since the start.
  staged.drop_idle(storage::StagedWrites::Clock::now() + std::chrono::seconds(60));
  EXPECT_EQ(staged.upload_count(), 0U);
  EXPECT_EQ(staged.held_bytes(), 0U);
  // The last part of a dropped upload is refused.
  EXPECT_FALSE(staged.take("norv.a", "u", 2, 3, "third").accepted);
}

TEST(StagedWrites, IdleUploadsGoWithoutAnotherCall) {
  // A page that closed mid-upload sends nothing more: the held parts must still go.
  storage::StagedWrites staged(1 << 20, std::chrono::milliseconds(50));
  ASSERT_TRUE(staged.take("norv.a", "u", 0, 2, std::string(4096, 'x')).accepted);
  for (int i = 0; i < 200 && staged.held_bytes() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(staged.held_bytes(), 0U);
}

}  // namespace
}  // namespace quenby
