/*
 * Checks the AI approval tokens both through the host command and directly on AiApprovalTokens:
 * token shape, single use, binding to the exact request id, id limits, lifetime, pruning, failing
 * random and clock sources, and many threads at once. Time-dependent tests swap in ManualClock so
 * expiry is reached by moving ticks rather than by waiting. Failures are checked by their
 * user-facing messages, held in the three constants below.
 */
#include "ai/approval_tokens.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

#include "support/test_host.hpp"

namespace quenby {
namespace {

using ai::AiApprovalTokens;
using std::chrono::seconds;
using std::chrono::steady_clock;

constexpr const char* kFresh = "This AI request needs a fresh approval before it can be sent.";
constexpr const char* kCouldNotPrepare = "Quenby could not prepare this approval.";
constexpr const char* kCouldNotVerify = "Quenby could not verify this approval.";

// A clock the test moves by hand.
struct ManualClock {
  // The tick count sits behind a shared_ptr so every clock handed out by clock() shares it with
  // this object, even after being copied into AiApprovalTokens; it starts at the real steady_clock
  // reading.
  std::shared_ptr<std::atomic<steady_clock::rep>> ticks =
      std::make_shared<std::atomic<steady_clock::rep>>(
          steady_clock::now().time_since_epoch().count());
  AiApprovalTokens::Clock clock() const {
    return [t = ticks] { return steady_clock::time_point(steady_clock::duration(t->load())); };
  }
  // Const because it changes only the shared count, which lets tests move a const clock.
  void advance(steady_clock::duration by) const { *ticks += by.count(); }
};

// An empty string on success, so comparing it with an expected message fails visibly when a call
// unexpectedly succeeds.
std::string message_of(const Result<void>& result) { return result ? "" : result.error().message; }

TEST(ApprovalTokens, AreFortyThreeUrlSafeCharactersAndDistinctPerCall) {
  testing::TestHost host;
  std::set<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    const auto reply = host.run("quenby_create_ai_approval_token", {{"requestId", "same"}});
    ASSERT_EQ(reply.status, ReplyStatus::ok);
    const std::string token = reply.value.get<std::string>();
    EXPECT_EQ(token.size(), 43U);
    EXPECT_EQ(
        token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
    seen.insert(token);
  }
  // Two calls with the same request id must give two different tokens, and both are consumed
  // successfully below.
  ASSERT_EQ(seen.size(), 2U);
  // Both tokens for one id stay valid.
  for (const auto& token : seen) EXPECT_TRUE(host.approvals.consume_approval_token("same", token));
}

TEST(ApprovalTokens, AreSingleUseAndBoundToTheirRequestId) {
  AiApprovalTokens tokens;
  const std::string token = *tokens.create_approval_token("a");
  EXPECT_TRUE(tokens.consume_approval_token("a", token));
  // The second use of a token that was just accepted is refused.
  EXPECT_EQ(message_of(tokens.consume_approval_token("a", token)), kFresh);

  // The wrong id uses the token up: the right id afterwards is refused too.
  const std::string other = *tokens.create_approval_token("a");
  // A token presented with the wrong id is removed anyway, so the right id afterwards gets the
  // same refusal.
  EXPECT_EQ(message_of(tokens.consume_approval_token("b", other)), kFresh);
  EXPECT_EQ(message_of(tokens.consume_approval_token("a", other)), kFresh);

  EXPECT_EQ(message_of(tokens.consume_approval_token("a", "not-a-token")), kFresh);
  // Every token made in this test has been used up or refused, and none is left held.
  EXPECT_EQ(tokens.size(), 0U);
}

TEST(ApprovalTokens, KeepTheRequestIdExactlyAsReceived) {
  AiApprovalTokens tokens;
  // Blank ids, including ones made only of non-ASCII spaces (U+00A0 and U+3000), are refused
  // before any token is made.
  for (const char* blank : {"", " ", " \t\n", "\u00A0\u3000"}) {
    EXPECT_EQ(tokens.create_approval_token(blank).error().message, kCouldNotPrepare) << blank;
  }
  const std::string first = *tokens.create_approval_token(" a ");
  // The id is not trimmed: a token made for " a " does not match "a", and that mismatch uses it
  // up.
  EXPECT_EQ(message_of(tokens.consume_approval_token("a", first)), kFresh);
  const std::string second = *tokens.create_approval_token(" a ");
  EXPECT_TRUE(tokens.consume_approval_token(" a ", second));
  // Ids are held for minutes: one past 256 bytes is refused, not kept.
  const std::string longest(256, 'i');
  EXPECT_TRUE(tokens.consume_approval_token(longest, *tokens.create_approval_token(longest)));
  // 256 bytes is the longest accepted id; 257 bytes is refused.
  EXPECT_EQ(tokens.create_approval_token(longest + "i").error().message, kCouldNotPrepare);
  EXPECT_EQ(tokens.size(), 0U);
}

TEST(ApprovalTokens, LiveForLessThanThreeHundredSeconds) {
  const ManualClock clock;
  AiApprovalTokens tokens(clock.clock());
  const std::string early = *tokens.create_approval_token("r");
  const std::string late = *tokens.create_approval_token("r");
  // At 299.999 s the first token is still accepted; one more millisecond, reaching exactly 300 s,
  // makes the second one expire.
  clock.advance(seconds(300) - std::chrono::milliseconds(1));
  EXPECT_TRUE(tokens.consume_approval_token("r", early));
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(message_of(tokens.consume_approval_token("r", late)), kFresh);

  // Expired tokens are pruned at the next use, whichever it is.
  static_cast<void>(*tokens.create_approval_token("r"));
  clock.advance(seconds(301));
  static_cast<void>(*tokens.create_approval_token("r"));
  // The token made 301 s earlier is gone after the next create, leaving only the newest one.
  EXPECT_EQ(tokens.size(), 1U);
}

TEST(ApprovalTokens, RandomSourceFailureRefusesTheApproval) {
  AiApprovalTokens tokens([] { return steady_clock::now(); },
                          [](std::size_t) { return std::optional<std::vector<std::uint8_t>>{}; });
  EXPECT_EQ(tokens.create_approval_token("r").error().message, kCouldNotPrepare);
}

TEST(ApprovalTokens, AHolderThatFailsLeavesTheMapUnusable) {
  auto fail_next = std::make_shared<std::atomic<bool>>(false);
  AiApprovalTokens tokens([fail_next] {
    // exchange(false) makes the clock throw exactly once; every later call returns a real time.
    if (fail_next->exchange(false)) throw std::runtime_error("clock failed");
    return steady_clock::now();
  });
  const std::string token = *tokens.create_approval_token("r");
  *fail_next = true;
  EXPECT_EQ(tokens.create_approval_token("r").error().message, kCouldNotPrepare);
  // Even with the clock working again, the map stays failed: the old token cannot be verified and
  // new ones cannot be made.
  EXPECT_EQ(message_of(tokens.consume_approval_token("r", token)), kCouldNotVerify);
  EXPECT_EQ(tokens.create_approval_token("r").error().message, kCouldNotPrepare);
}

TEST(ApprovalTokens, ManyThreadsCreateAndConsumeAtOnce) {
  AiApprovalTokens tokens;
  constexpr int kThreads = 8;
  constexpr int kRounds = 250;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        // Each thread and round uses its own id, so no two threads ever share a token.
        const std::string id = "request-" + std::to_string(t) + "-" + std::to_string(i);
        const auto token = tokens.create_approval_token(id);
        if (!token) {
          ++failures;
          continue;
        }
        if (!tokens.consume_approval_token(id, *token)) ++failures;
        // The second consume of the same token must fail, and the map must be empty once all
        // threads finish.
        if (tokens.consume_approval_token(id, *token)) ++failures;  // never twice
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(tokens.size(), 0U);
}

}  // namespace
}  // namespace quenby
