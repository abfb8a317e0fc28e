/*
 * Tests the commands that check for the local model service and download a model from it, run
 * through a TestHost whose endpoint points at a FakeServer playing back one CannedReply. Most
 * tests walk a table of cases: each sets the reply, picks the timeouts with wait_for, runs the
 * command and compares the JSON value or failure message exactly. The server's timeouts only need
 * setting before host.run, and the recorded requests build up across every case of a test.
 */
#include <gtest/gtest.h>

#include "gateway_support.hpp"

namespace quenby {
namespace {

using testing::CannedReply;

// Expected messages compared word for word; each is shared by a case table and a stopped-service
// or refusal test, so one edit changes both.
constexpr const char* kNotReachable = "Ollama is not reachable yet. Open Ollama, then check again.";
constexpr const char* kNoModels = "Ollama is running. No models are installed yet.";
constexpr const char* kCouldNotReach =
    "Quenby could not reach Ollama. Open Ollama before downloading a model.";
constexpr const char* kUnreadable =
    "Ollama answered, but Quenby could not read the download result.";

class LocalModels : public ::testing::Test {
 protected:
  // Tests that never call wait_for keep these 300 ms limits.
  LocalModels() {
    host.endpoints.ollama = server.base_url();
    host.endpoints.ollama_check_timeout = std::chrono::milliseconds(300);
    host.endpoints.ollama_pull_timeout = std::chrono::milliseconds(300);
  }
  // A reply that never ends is given up after 300 ms; any other has time enough to arrive
  // whole, several megabytes included, on a busy machine.
  void wait_for(const CannedReply& reply) {
    // For example, "silent" and "body cut short" get 300 ms, while the 3 MiB cases get 20000 ms.
    const auto limit = reply.send == CannedReply::Send::nothing ||
                               reply.send == CannedReply::Send::headers_then_wait
                           ? std::chrono::milliseconds(300)
                           : std::chrono::milliseconds(20000);
    // Both limits are set because the same helper serves check cases and pull cases.
    host.endpoints.ollama_check_timeout = limit;
    host.endpoints.ollama_pull_timeout = limit;
  }
  testing::TestHost host;
  testing::FakeServer server;
};

TEST_F(LocalModels, CheckOutcomes) {
  struct Case {
    const char* name;
    CannedReply reply;
    nlohmann::json status;
  };
  // Builds the expected check value; nlohmann::json objects compare by content, so key order does
  // not matter.
  auto status = [](bool reachable, std::vector<std::string> models, std::string message) {
    return nlohmann::json{{"reachable", reachable}, {"models", models}, {"message", message}};
  };
  // Rules these cases fix: any non-200 status is unreachable even with a valid list; a 200 is
  // reachable whatever its body; an unparsable, cut-off or oversized body (3U << 20U is 3 MiB)
  // gives no models; names are sorted by bytes and extra fields are ignored. Traced example: " z"
  // (0x20) < "B" (0x42) < "b" (0x62) < "é" (0xC3 in UTF-8), with both "b" kept.
  const std::vector<Case> cases = {
      {"silent",
       {.status = 200, .body = "", .send = CannedReply::Send::nothing},
       status(false, {}, kNotReachable)},
      {"refused check",
       {.status = 404, .body = R"({"models":[{"name":"a"}]})"},
       status(false, {}, "Ollama answered, but it did not accept the check.")},
      {"not json", {.status = 200, .body = "Ollama is running"}, status(true, {}, kNoModels)},
      {"not a tag list",
       {.status = 200, .body = R"({"models":[{"model":"x"}]})"},
       status(true, {}, kNoModels)},
      {"body cut short",
       {.status = 200, .body = R"({"models":[)", .send = CannedReply::Send::headers_then_wait},
       status(true, {}, kNoModels)},
      {"no tags", {.status = 200, .body = R"({"models":[]})"}, status(true, {}, kNoModels)},
      {"tag list of several megabytes",
       {.status = 200, .body = R"({"models":[{"name":")" + std::string(3U << 20U, 'm') + R"("}]})"},
       status(true, {}, kNoModels)},
      {"two tags, descending",
       {.status = 200,
        .body = R"({"models":[{"name":"mistral:latest","size":1},{"name":"llama3:8b"}]})"},
       status(true, {"llama3:8b", "mistral:latest"}, "Ollama is running with 2 saved model(s).")},
      {"byte order, duplicates and spaces kept",
       {.status = 200,
        .body =
            R"({"models":[{"name":"b"},{"name":"\u00e9"},{"name":" z"},{"name":"B"},{"name":"b"}]})"},
       status(true, {" z", "B", "b", "b", "\u00e9"}, "Ollama is running with 5 saved model(s).")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.set_reply(c.reply);
    wait_for(c.reply);
    // The check answers with ok status even when unreachable; reachability lives only in the
    // value.
    const auto reply = host.run("quenby_check_ollama", nlohmann::json::object());
    ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
    EXPECT_EQ(reply.value, c.status);
  }
  // The first recorded request comes from the "silent" case, so this checks the method and path of
  // the check request.
  const auto sent = server.requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].target, "/api/tags");
}

// A refused connection gives the same value and message as a server that never answers.
TEST_F(LocalModels, CheckWithTheServiceStopped) {
  host.endpoints = testing::unreachable_endpoints();
  const auto reply = host.run("quenby_check_ollama", nlohmann::json::object());
  ASSERT_EQ(reply.status, ReplyStatus::ok);
  EXPECT_EQ(reply.value, nlohmann::json({{"reachable", false},
                                         {"models", nlohmann::json::array()},
                                         {"message", kNotReachable}}));
}

TEST_F(LocalModels, PullSendsTheTrimmedName) {
  server.set_reply({.status = 200, .body = R"({"status":"success"})"});
  // Leading spaces and the trailing tab are removed before the request is built.
  const auto reply = host.run("quenby_pull_ollama_model", {{"model", "  llama3.2:3b \t"}});
  ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
  EXPECT_EQ(reply.value,
            nlohmann::json(
                {{"model", "llama3.2:3b"},
                 {"message", "Model downloaded. You can test and save this local provider."}}));
  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].target, "/api/pull");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
  // Compared as raw text, so the key order name then stream and the compact form are both fixed.
  EXPECT_EQ(sent[0].body, R"({"name":"llama3.2:3b","stream":false})");
}

// Rules these cases fix: a 200 succeeds unless its body holds a non-blank string "error", whose
// trimmed text follows the prefix; a non-200 uses a trimmed "error.message" or top-level
// "message", and otherwise, including a plain string error, the generic advice; no reply gives
// kCouldNotReach, while a stalled or 3 MiB reply gives kUnreadable even with status 200.
TEST_F(LocalModels, PullOutcomes) {
  const std::string prefix = "Ollama could not download that model. ";
  struct Case {
    const char* name;
    CannedReply reply;
    std::string failure;  // empty: succeeds
  };
  const std::vector<Case> cases = {
      {"success, not JSON", {.status = 200, .body = "done"}, ""},
      {"success, blank error", {.status = 200, .body = R"({"error":"  "})"}, ""},
      {"success, error object", {.status = 200, .body = R"({"error":{"message":"x"}})"}, ""},
      {"success carrying an error",
       {.status = 200, .body = R"({"error":"  pull model manifest: file does not exist "})"},
       prefix + "pull model manifest: file does not exist"},
      {"failure, plain string error",
       {.status = 500, .body = R"({"error":"pull model manifest: file does not exist"})"},
       prefix + "Check the model name and try again."},
      {"failure, error object",
       {.status = 400, .body = R"({"error":{"message":" bad name "}})"},
       prefix + "bad name"},
      {"failure, top-level message",
       {.status = 404, .body = R"({"message":"not found"})"},
       prefix + "not found"},
      {"failure, not JSON",
       {.status = 502, .body = "Bad gateway"},
       prefix + "Check the model name and try again."},
      {"timeout before the reply",
       {.status = 200, .body = "", .send = CannedReply::Send::nothing},
       kCouldNotReach},
      {"timeout while reading",
       {.status = 200, .body = "{", .send = CannedReply::Send::headers_then_wait},
       kUnreadable},
      {"reply of several megabytes",
       {.status = 200, .body = R"({"status":")" + std::string(3U << 20U, 's') + R"("})"},
       kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.set_reply(c.reply);
    wait_for(c.reply);
    const auto reply = host.run("quenby_pull_ollama_model", {{"model", "llama3"}});
    if (c.failure.empty()) {
      EXPECT_EQ(reply.status, ReplyStatus::ok) << reply.message;
      // On success only the model name is checked, not the message.
      EXPECT_EQ(reply.value["model"], "llama3");
    } else {
      EXPECT_EQ(reply.status, ReplyStatus::failed);
      EXPECT_EQ(reply.message, c.failure);
    }
  }
}

TEST_F(LocalModels, PullRefusals) {
  // The name holds U+3000, so trimming also strips that space; only the message is checked here.
  EXPECT_EQ(host.run("quenby_pull_ollama_model", {{"model", " \u3000 "}}).message,
            "Choose a model before downloading.");
  EXPECT_EQ(host.run("quenby_pull_ollama_model", nlohmann::json::object()).status,
            ReplyStatus::bad_arguments);
  // Neither refusal reaches the server.
  EXPECT_TRUE(server.requests().empty());
  host.endpoints = testing::unreachable_endpoints();
  EXPECT_EQ(host.run("quenby_pull_ollama_model", {{"model", "llama3"}}).message, kCouldNotReach);
}

}  // namespace
}  // namespace quenby
