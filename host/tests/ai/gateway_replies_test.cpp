// Reading each reply shape, the status table and transport failures.
#include <gtest/gtest.h>

#include "gateway_support.hpp"

namespace quenby {
namespace {

using testing::CannedReply;
using testing::GatewayTest;

using GatewayReplies = GatewayTest;

// A well-formed answer of three megabytes.
const std::string kHugeAnswer =
    R"({"content":[{"text":")" + std::string(3U << 20U, 'a') + R"("}],"message":{"content":"a"}})";

// Each vendor's reply shape. Texts are trimmed; several text parts are joined with newlines; parts
// without text are skipped; empty or unreadable content is a failure. For example, the third case
// yields " a " → "a", then "b" (text wins over refusal), skips the non-array "x" and the part
// without text, then "c", giving "a\nb\nc". Only the first choice or candidate is read.
TEST_F(GatewayReplies, AnswerShapes) {
  struct Case {
    const char* vendor;
    std::string body;
    std::string text;     // the answer, when it succeeds
    std::string failure;  // otherwise the sentence
  };
  const std::vector<Case> cases = {
      {"openai", R"({"output_text":"  Hello  "})", "Hello", ""},
      {"openai",
       R"({"output_text":"","output":[{"type":"message","content":[{"type":"refusal","refusal":" I can't help with that. "}]}]})",
       "I can't help with that.", ""},
      {"openai",
       R"({"output":[{"content":[{"text":" a "},{"refusal":"r","text":"b"}]},{"content":"x"},{"content":[{"other":1},{"text":"c"}]}]})",
       "a\nb\nc", ""},
      {"openai",
       R"({"output":[{"content":[{"text":"  "}]}],"choices":[{"message":{"content":"from choices"}}]})",
       "from choices", ""},
      {"openai", R"({"output":[{"content":[{"text":"  "}]}]})", "",
       "OpenAI answered, but Quenby could not read the response."},
      {"openai", "<html>busy</html>", "",
       "OpenAI answered, but Quenby could not read the response."},
      {"openai", "", "", "OpenAI answered, but Quenby could not read the response."},
      {"groq", R"({"choices":[{"message":{"content":" Hi "}},{"message":{"content":"second"}}]})",
       "Hi", ""},
      {"groq", R"({"choices":[]})", "", "Groq answered, but Quenby could not read the response."},
      {"together", R"({"choices":[{"message":{"content":7}}]})", "",
       "Together AI answered, but Quenby could not read the response."},
      {"anthropic",
       R"({"content":[{"type":"text","text":"One"},{"type":"tool_use","id":"x"},{"text":" Two "}]})",
       "One\nTwo", ""},
      {"anthropic", R"({"content":[]})", "",
       "Anthropic answered, but Quenby could not read the response."},
      {"google",
       R"({"candidates":[{"content":{"parts":[{"text":"G1"},{"inline":1},{"text":"G2"}]}},{"content":{"parts":[{"text":"later"}]}}]})",
       "G1\nG2", ""},
      {"google", R"({"candidates":[]})", "",
       "Google answered, but Quenby could not read the response."},
      {"local", R"({"message":{"role":"assistant","content":"  Local  "}})", "Local", ""},
      {"local", R"({"message":{"content":"  "},"response":" fallback "})", "fallback", ""},
      {"local", R"({"done":true})", "", "Ollama answered, but Quenby could not read the response."},
      {"local", "[1,2]", "", "Ollama answered, but Quenby could not read the response."},
      // A reply of several megabytes is not read at all.
      {"anthropic", kHugeAnswer, "", "Anthropic answered, but Quenby could not read the response."},
      {"local", kHugeAnswer, "", "Ollama answered, but Quenby could not read the response."},
  };
  // Each case reuses the fixture's one server, replacing its canned reply first.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vendor) + " " + c.body);
    server.set_reply({.status = 200, .body = c.body});
    // "local" is not a cloud vendor name, so it picks the local profile instead.
    const auto provider = std::string(c.vendor) == "local" ? testing::local_profile()
                                                           : testing::cloud_profile(c.vendor);
    const auto reply = send(provider);
    // An empty failure sentence marks a case that must succeed.
    if (c.failure.empty()) {
      ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
      EXPECT_EQ(reply.value["text"], c.text);
    } else {
      EXPECT_EQ(reply.status, ReplyStatus::failed);
      EXPECT_EQ(reply.message, c.failure);
    }
  }
}

TEST_F(GatewayReplies, StatusTable) {
  struct Case {
    const char* vendor;
    int status;
    std::string body;
    std::string sentence;
  };
  const std::string bad =
      "The provider could not use this request. Check the selected model and provider setup.";
  const std::string key =
      "The provider rejected this key. Update the saved key in Settings and try again.";
  const std::string missing =
      "The provider could not find that model or endpoint. Check the model name in Settings.";
  const std::string limited =
      "The provider is rate limiting this account right now. You can try again later.";
  const std::string other =
      "The provider rejected this request. Check the saved key, model, and provider settings.";
  // A body that is not JSON, or an error.message that is a number, adds no "Provider said" part.
  const std::vector<Case> cases = {
      {"openai", 400, "", bad},
      {"openai", 401, R"({"error":{"message":"  Invalid key.  ","type":"auth"}})",
       key + " Provider said: Invalid key."},
      {"anthropic", 403, "forbidden", key},
      {"google", 404, R"({"error":"plain","message":"No such model."})",
       missing + " Provider said: No such model."},
      {"groq", 429, R"({"error":{"message":"   "},"message":"Slow down."})",
       limited + " Provider said: Slow down."},
      {"mistral", 503, R"({"message":"Service overloaded."})",
       "Mistral is having trouble right now. You can try again later. Provider said: Service "
       "overloaded."},
      {"openrouter", 500, "", "OpenRouter is having trouble right now. You can try again later."},
      {"local", 599, R"({"error":{"message":"model crashed"}})",
       "Ollama is having trouble right now. You can try again later. Provider said: model crashed"},
      {"deepinfra", 418, R"({"error":{"message":7}})", other},
      {"together", 302, "", other},
      {"openai", 600, "", other},
      {"openai", 503, kHugeAnswer, "OpenAI answered, but Quenby could not read the response."},
  };
  // Every case must fail; the test compares only the exact sentence.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vendor) + " " + std::to_string(c.status));
    // The last case pairs 503 with an oversized body. The expected sentence is the
    // unreadable-response one, so the body size is judged before the status.
    server.set_reply({.status = c.status, .body = c.body});
    const auto provider = std::string(c.vendor) == "local" ? testing::local_profile()
                                                           : testing::cloud_profile(c.vendor);
    const auto reply = send(provider);
    EXPECT_EQ(reply.status, ReplyStatus::failed);
    EXPECT_EQ(reply.message, c.sentence);
  }
}

// Failures before any status line give the did-not-answer sentence. Once headers have arrived, a
// body that never completes gives the answered-but-unreadable sentence instead.
TEST_F(GatewayReplies, TransportFailures) {
  const std::string openai_silent =
      "OpenAI did not answer. Check your connection, saved key, model, and provider account, then "
      "try again.";
  const std::string ollama_silent =
      "Quenby could not reach Ollama. Make sure Ollama is open, the model is installed, and the "
      "local "
      "server is running.";

  // Nothing listening.
  host.endpoints = testing::unreachable_endpoints();
  EXPECT_EQ(send(testing::cloud_profile("openai")).message, openai_silent);
  // The local service has its own wording for a failed connection.
  EXPECT_EQ(send(testing::local_profile()).message, ollama_silent);

  // A server that never answers, with a short timeout in place of the 60 seconds.
  testing::point_endpoints_at(host.endpoints, server.base_url());
  // Without this, each silent case below would wait out the fixture's 5-second timeout.
  host.endpoints.provider_timeout = std::chrono::milliseconds(300);
  server.set_reply({.status = 200, .body = "", .send = CannedReply::Send::nothing});
  EXPECT_EQ(send(testing::cloud_profile("openai")).message, openai_silent);
  EXPECT_EQ(send(testing::local_profile()).message, ollama_silent);

  // The reply starts, then its body never finishes.
  server.set_reply(
      {.status = 200, .body = R"({"output_text":)", .send = CannedReply::Send::headers_then_wait});
  EXPECT_EQ(send(testing::cloud_profile("openai")).message,
            "OpenAI answered, but Quenby could not read the response.");
  EXPECT_EQ(send(testing::local_profile()).message,
            "Ollama answered, but Quenby could not read the response.");
}

}  // namespace
}  // namespace quenby
