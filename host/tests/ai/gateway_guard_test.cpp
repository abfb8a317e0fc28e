// What must hold before anything is sent: the argument record, the approval, the saved key;
// and the key never showing up anywhere but in the request to its provider.
#include <gtest/gtest.h>

#include "gateway_support.hpp"
#include "secrets/provider_keys.hpp"

namespace quenby {
namespace {

using testing::CannedReply;
using testing::GatewayTest;
using testing::kPlantedKey;

constexpr const char* kFresh = "This AI request needs a fresh approval before it can be sent.";

using GatewayGuard = GatewayTest;

// Each entry removes or breaks one field of an otherwise valid request. Every variant must come
// back as an argument error with a nonempty message. The counts must be JSON unsigned integers:
// -1, 1.5, the whole float 2.0, the text "3" and 2^64 written as a double are all refused.
TEST_F(GatewayGuard, MalformedRequestsAreArgumentErrorsAndSendNothing) {
  using Edit = std::function<void(nlohmann::json&)>;
  const std::vector<std::pair<const char*, Edit>> bad = {
      {"no id", [](auto& r) { r.erase("id"); }},
      {"no featureId", [](auto& r) { r.erase("featureId"); }},
      {"no approvedAt", [](auto& r) { r.erase("approvedAt"); }},
      {"no approvalToken", [](auto& r) { r.erase("approvalToken"); }},
      {"no provider", [](auto& r) { r.erase("provider"); }},
      {"no messages", [](auto& r) { r.erase("messages"); }},
      {"no audit", [](auto& r) { r.erase("audit"); }},
      {"id not a string", [](auto& r) { r["id"] = 5; }},
      {"unknown kind", [](auto& r) { r["provider"]["kind"] = "remote"; }},
      {"no kind", [](auto& r) { r["provider"].erase("kind"); }},
      {"no vendor", [](auto& r) { r["provider"].erase("vendor"); }},
      {"unknown vendor", [](auto& r) { r["provider"]["vendor"] = "OpenAI"; }},
      {"no label", [](auto& r) { r["provider"].erase("label"); }},
      {"no profile id", [](auto& r) { r["provider"].erase("id"); }},
      {"model a number", [](auto& r) { r["provider"]["model"] = 4; }},
      {"no user text", [](auto& r) { r["messages"].erase("user"); }},
      {"system not a string", [](auto& r) { r["messages"]["system"] = nullptr; }},
      {"negative count", [](auto& r) { r["audit"]["contextCount"] = -1; }},
      {"fractional count", [](auto& r) { r["audit"]["estimatedTokenCount"] = 1.5; }},
      {"whole float count", [](auto& r) { r["audit"]["estimatedTokenCount"] = 2.0; }},
      {"count past 2^64-1",
       [](auto& r) { r["audit"]["promptCharacterCount"] = 18446744073709551616.0; }},
      {"count as text", [](auto& r) { r["audit"]["skippedForBudgetCount"] = "3"; }},
      {"missing count", [](auto& r) { r["audit"].erase("truncatedContextCount"); }},
  };
  // A successful reply is ready, so any malformed request that still got out would show up in the
  // recorded requests checked after the loop.
  server.set_reply({.status = 200, .body = R"({"output_text":"ok"})"});
  for (const auto& [name, edit] : bad) {
    SCOPED_TRACE(name);
    // A fresh token per variant, so a refusal comes from the edited field and not from a used-up
    // token.
    auto request = approved_request(testing::cloud_profile("openai"));
    edit(request);
    const auto reply = host.run("quenby_run_approved_ai_request", {{"request", request}});
    EXPECT_EQ(reply.status, ReplyStatus::bad_arguments);
    EXPECT_FALSE(reply.message.empty());
  }
  EXPECT_TRUE(server.requests().empty());
  // The request argument must be an object; a plain string is also an argument error.
  EXPECT_EQ(host.run("quenby_run_approved_ai_request", {{"request", "text"}}).status,
            ReplyStatus::bad_arguments);

  // The widest counts and unlisted fields are fine.
  auto request = approved_request(testing::cloud_profile("openai"));
  // Sets every audit count to 18446744073709551615, the largest unsigned 64-bit value and one
  // below the refused 2^64 case. The next line then shows zero is accepted too.
  for (auto& [key, value] : request["audit"].items()) value = 18446744073709551615ULL;
  request["audit"]["contextCount"] = 0;
  // Fields the gateway does not know, at the top level and inside the provider, are accepted and
  // ignored.
  request["extra"] = true;
  request["provider"]["extra"] = {1, 2};
  EXPECT_EQ(host.run("quenby_run_approved_ai_request", {{"request", request}}).status,
            ReplyStatus::ok);
}

// Tokens are single-use. A mismatch in either token or id gets the fresh-approval sentence, and a
// provider failure still consumes the token.
TEST_F(GatewayGuard, RefusedApprovalsSendNothingAndTokensAreUsedUpWhateverTheOutcome) {
  // A 500 with an empty body, so the one request that does get out produces the provider-trouble
  // sentence rather than an answer.
  server.set_reply({.status = 500, .body = ""});
  // The token is issued for request id "a"; the variants below change one field each.
  auto request = approved_request(testing::cloud_profile("openai"), "a");

  auto wrong = request;
  wrong["approvalToken"] = "made-up";
  EXPECT_EQ(host.run("quenby_run_approved_ai_request", {{"request", wrong}}).message, kFresh);

  auto other_id = request;
  other_id["id"] = "b";
  // The real token with id "b" is refused, and afterwards the untouched request for "a" is refused
  // as well.
  EXPECT_EQ(host.run("quenby_run_approved_ai_request", {{"request", other_id}}).message, kFresh);
  // That attempt used the token up.
  EXPECT_EQ(host.run("quenby_run_approved_ai_request", {{"request", request}}).message, kFresh);
  // None of the three refused attempts reached the server.
  EXPECT_TRUE(server.requests().empty());

  // A provider failure also uses the token up.
  request = approved_request(testing::cloud_profile("openai"), "a");
  // A new token for "a"; this request is sent, and the server answers 500.
  EXPECT_EQ(host.run("quenby_run_approved_ai_request", {{"request", request}}).message,
            "OpenAI is having trouble right now. You can try again later.");
  // The same arguments again are refused, and the server count stays at 1.
  EXPECT_EQ(host.run("quenby_run_approved_ai_request", {{"request", request}}).message, kFresh);
  EXPECT_EQ(server.requests().size(), 1U);
}

// Before a local request is sent, the host asks who owns the service at the other end of the
// connection. Only the other-user answer blocks the send; an unknown owner is still allowed.
TEST_F(GatewayGuard, JournalTextGoesOnlyToALocalServiceOfThisUserOrTheSystem) {
  server.set_reply({.status = 200, .body = R"({"message":{"content":"hello"}})"});
  using platform::ServiceOwner;
  struct Case {
    ServiceOwner owner;
    bool sent;
  };
  for (const auto& c : {Case{ServiceOwner::this_user, true}, Case{ServiceOwner::system_account, true},
                        Case{ServiceOwner::unknown, true}, Case{ServiceOwner::other_user, false}}) {
    // Traces the owner's numeric value so a failing case can be told apart.
    SCOPED_TRACE(static_cast<int>(c.owner));
    std::optional<platform::ConnectionEnds> asked;
    // Records the connection ends it was asked about and answers with this case's owner.
    host.endpoints.local_service_owner = [&](const platform::ConnectionEnds& ends) {
      asked = ends;
      return c.owner;
    };
    // The server keeps requests across iterations, so each case checks the count against its own
    // starting point.
    const std::size_t before = server.requests().size();
    const auto reply = send(testing::local_profile());
    // The owner check must run for every local send, allowed or not.
    ASSERT_TRUE(asked);
    // The connection that is asked about is the one the request would go over.
    EXPECT_EQ(asked->service_address, "127.0.0.1");
    EXPECT_EQ("http://127.0.0.1:" + std::to_string(asked->service_port), server.base_url());
    // A nonzero own port shows the question is about a real socket's local end. Yet in the refused
    // case nothing is recorded, so no request bytes were written on it.
    EXPECT_NE(asked->own_port, 0);
    if (c.sent) {
      EXPECT_EQ(reply.status, ReplyStatus::ok) << reply.message;
      EXPECT_EQ(server.requests().size(), before + 1);
    } else {
      EXPECT_EQ(reply.message,
                "Quenby did not send this request: the Ollama server on this computer is run by "
                "another user's account.");
      // Not a byte of the request reached the service.
      EXPECT_EQ(server.requests().size(), before);
    }
  }
  // Cloud providers are reached by name over TLS: nobody on this computer is asked about.
  bool asked_for_cloud = false;
  // Answers other-user, so if the check were ever made for a cloud profile, the send would fail
  // and the flag would be set.
  host.endpoints.local_service_owner = [&](const platform::ConnectionEnds&) {
    asked_for_cloud = true;
    return ServiceOwner::other_user;
  };
  server.set_reply({.status = 200, .body = R"({"output_text":"ok"})"});
  EXPECT_EQ(send(testing::cloud_profile("openai")).status, ReplyStatus::ok);
  EXPECT_FALSE(asked_for_cloud);
}

// Each key problem gets its own sentence. Up to the keychain faults nothing is sent; the
// legacy-service lookup at the end does send.
TEST_F(GatewayGuard, CloudKeyProblems) {
  server.set_reply({.status = 200, .body = R"({"output_text":"ok"})"});
  auto profile = testing::cloud_profile("openai");

  // A well-formed id under which no key is stored.
  profile["id"] = "no-key-here";
  EXPECT_EQ(send(profile).message,
            "This cloud profile is missing its saved API key. Update it in Settings first.");
  // The space makes the id itself invalid, which is reported before any key lookup matters.
  profile["id"] = "bad id";
  EXPECT_EQ(send(profile).message, "That provider profile is not valid.");

  // A key that would add lines of its own to the request is not sent.
  host.credentials.put({std::string(secrets::kProviderKeyService), "split"}, "sk-a\r\nX-Extra: 1");
  profile["id"] = "split";
  EXPECT_EQ(send(profile).message, "Quenby could not prepare the provider request.");

  // Simulates a locked keychain, then an unavailable one, each mapped to a separate sentence.
  host.credentials.set_faults({.locked = true});
  profile["id"] = testing::kProfileId;
  EXPECT_EQ(send(profile).message, "Quenby could not read that key from the system keychain.");
  host.credentials.set_faults({.unavailable = true});
  EXPECT_EQ(send(profile).message, "Quenby could not open the system keychain.");
  // Every case above failed before anything went on the wire.
  EXPECT_TRUE(server.requests().empty());

  // A key saved by the earlier product is found.
  host.credentials.set_faults({});
  // The key is saved only under the legacy service name. Finding it proves the lookup falls back
  // to that service.
  host.credentials.put({std::string(secrets::kLegacyProviderKeyService), "older"}, "sk-older");
  profile["id"] = "older";
  ASSERT_EQ(send(profile).status, ReplyStatus::ok);
  EXPECT_EQ(server.requests().back().header("authorization"), "Bearer sk-older");
}

// The planted key must not appear in any sentence or in stdout or stderr. The server may echo the
// key in error bodies, and some replies are unreadable or silent.
TEST_F(GatewayGuard, TheKeyNeverAppearsInASentenceOrOutput) {
  const std::string echoed = std::string(R"({"error":{"message":"Incorrect API key provided: )") +
                             kPlantedKey + R"(. You passed )" + kPlantedKey + R"("}})";
  const std::vector<CannedReply> replies = {
      {.status = 401, .body = echoed},
      {.status = 503, .body = std::string(R"({"message":")") + kPlantedKey + R"("})"},
      {.status = 200, .body = "not json"},
      {.status = 200, .body = ""},
      {.status = 200, .body = "", .send = CannedReply::Send::nothing},
  };
  // Keeps the silent-reply cases short: four vendors each wait out this timeout instead of the
  // fixture's 5 seconds.
  host.endpoints.provider_timeout = std::chrono::milliseconds(300);
  std::vector<std::string> sentences;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  for (const auto& canned : replies) {
    server.set_reply(canned);
    // Five canned replies times four vendors gives 20 sentences; the unreachable send below makes
    // 21.
    for (const char* vendor : {"openai", "anthropic", "google", "openrouter"}) {
      sentences.push_back(send(testing::cloud_profile(vendor)).message);
    }
  }
  // Points every endpoint at a place with nothing listening, so the last sentence comes from a
  // connection failure.
  host.endpoints = testing::unreachable_endpoints();
  sentences.push_back(send(testing::cloud_profile("mistral")).message);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();

  for (const auto& sentence : sentences) {
    EXPECT_FALSE(sentence.empty());
    EXPECT_EQ(sentence.find(kPlantedKey), std::string::npos) << sentence;
  }
  // Sentence 0 is the first vendor against the 401 reply. Both echoed copies of the key are
  // replaced by [hidden], while the rest of the provider's text is kept.
  EXPECT_EQ(
      sentences[0],
      "The provider rejected this key. Update the saved key in Settings and try again. Provider "
      "said: Incorrect API key provided: [hidden]. You passed [hidden]");
  // Captured output from every run above, checked for the key as well.
  EXPECT_EQ(out.find(kPlantedKey), std::string::npos);
  EXPECT_EQ(err.find(kPlantedKey), std::string::npos);
  // It did go where it belongs.
  EXPECT_EQ(server.requests().front().header("authorization"),
            std::string("Bearer ") + kPlantedKey);
}

}  // namespace
}  // namespace quenby
