// What goes on the wire for each provider: method, path, headers in order, body byte for byte.
#include <gtest/gtest.h>

#include "gateway_support.hpp"
#include "test_tls.hpp"

namespace quenby {
namespace {

using testing::CannedReply;
using testing::GatewayTest;
using testing::kPlantedKey;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Texts with edges that must not be trimmed, escapes and non-ASCII.
constexpr const char* kSystem = "  Be gentle.\n";
// Leading and trailing spaces, quotes and non-ASCII, so any trimming or escaping mistake changes
// the body.
constexpr const char* kUser = " Today was \"fine\" \u2014 sch\u00F6n. ";
// In the raw string, \n is the two-character JSON escape, not a newline.
const std::string kSystemJson = R"("  Be gentle.\n")";
const std::string kUserJson = " Today was \\\"fine\\\" \u2014 sch\u00F6n. ";

// Both messages in role order, as expected for the local and chat-completions bodies.
std::string two_messages_json() {
  return R"([{"role":"system","content":)" + kSystemJson + R"(},{"role":"user","content":")" +
         kUserJson + R"("}])";
}

// Key order is model, then temperature 0.4, then messages, because the body is compared byte for
// byte.
std::string chat_completions_body(const std::string& model) {
  return R"({"model":")" + model + R"(","temperature":0.4,"messages":)" + two_messages_json() + "}";
}

const std::string kBearer = std::string("Bearer ") + kPlantedKey;

// Per vendor: the request path, the chosen headers in order, the exact body, and a reply in that
// vendor's shape that should read as "ok".
struct WireCase {
  const char* name;
  nlohmann::json provider;
  std::string path;
  Headers headers;
  std::string body;
  std::string reply;
};

std::vector<WireCase> wire_cases() {
  const Headers json_only = {{"content-type", "application/json"}};
  // Content-type is added last, so every vendor's own headers are expected before it.
  auto with_json = [](Headers extra) {
    extra.emplace_back("content-type", "application/json");
    return extra;
  };
  const std::string chat_reply = R"({"choices":[{"message":{"content":"ok"}}]})";
  return {
      {"local", testing::local_profile(), "/api/chat", json_only,
       R"({"model":"llama3","stream":false,"messages":)" + two_messages_json() + "}",
       R"({"message":{"content":"ok"}})"},
      {"openai", testing::cloud_profile("openai"), "/v1/responses",
       with_json({{"authorization", kBearer}}),
       R"({"model":"gpt-5.4-mini","instructions":)" + kSystemJson + R"(,"input":")" + kUserJson +
           R"(","store":false})",
       R"({"output_text":"ok"})"},
      {"anthropic", testing::cloud_profile("anthropic"), "/v1/messages",
       with_json({{"anthropic-version", "2023-06-01"}, {"x-api-key", kPlantedKey}}),
       R"({"model":"claude-haiku-4-5-20251001","max_tokens":800,"system":)" + kSystemJson +
           R"(,"messages":[{"role":"user","content":")" + kUserJson + R"("}]})",
       R"({"content":[{"type":"text","text":"ok"}]})"},
      {"google", testing::cloud_profile("google"),
       "/v1beta/models/gemini-2.5-flash:generateContent",
       with_json({{"x-goog-api-key", kPlantedKey}}),
       R"({"contents":[{"role":"user","parts":[{"text":"  Be gentle.\n\n\n)" + kUserJson +
           R"("}]}],"generationConfig":{"temperature":0.4}})",
       R"({"candidates":[{"content":{"parts":[{"text":"ok"}]}}]})"},
      {"groq", testing::cloud_profile("groq"), "/openai/v1/chat/completions",
       with_json({{"authorization", kBearer}}), chat_completions_body("llama-3.1-8b-instant"),
       chat_reply},
      {"deepinfra", testing::cloud_profile("deepinfra"), "/v1/openai/chat/completions",
       with_json({{"authorization", kBearer}}), chat_completions_body("deepseek-ai/DeepSeek-V3"),
       chat_reply},
      {"mistral", testing::cloud_profile("mistral"), "/v1/chat/completions",
       with_json({{"authorization", kBearer}}), chat_completions_body("mistral-small-latest"),
       chat_reply},
      {"openrouter", testing::cloud_profile("openrouter"), "/api/v1/chat/completions",
       with_json({{"authorization", kBearer}, {"X-OpenRouter-Title", "Quenby"}}),
       chat_completions_body("openai/gpt-5.2"), chat_reply},
      {"together", testing::cloud_profile("together"), "/v1/chat/completions",
       with_json({{"authorization", kBearer}}), chat_completions_body("MiniMaxAI/MiniMax-M3"),
       chat_reply},
  };
}

class GatewayWire : public GatewayTest {
 protected:
  // Swaps the default messages for the edge-case texts while keeping the fresh token.
  CommandReply send_texts(const nlohmann::json& provider) {
    auto request = approved_request(provider);
    request["messages"] = {{"system", kSystem}, {"user", kUser}};
    return host.run("quenby_run_approved_ai_request", {{"request", request}});
  }
};

TEST_F(GatewayWire, EachProviderGetsItsExactRequest) {
  for (const auto& c : wire_cases()) {
    SCOPED_TRACE(c.name);
    // A new server per case, so each records exactly one request and the cases do not mix.
    testing::FakeServer fake;
    testing::point_endpoints_at(host.endpoints, fake.base_url());
    fake.set_reply({.status = 200, .body = c.reply, .send = CannedReply::Send::whole});

    const auto reply = send_texts(c.provider);
    ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
    EXPECT_EQ(reply.value, nlohmann::json({{"text", "ok"}}));

    const auto requests = fake.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, c.path);
    // Compared in order and without the headers the HTTP client adds itself.
    EXPECT_EQ(requests[0].chosen_headers(), c.headers);
    EXPECT_EQ(requests[0].body, c.body);
  }
}

// An absent, null or empty model uses the vendor default. Any other name is sent exactly as given,
// spaces included. For google the name goes into the path instead: leading "models/" prefixes are
// removed (both in "models/models/gemini-2.5-pro"), and characters that would end a path segment
// are percent-encoded.
TEST_F(GatewayWire, ModelChoiceAndDefaults) {
  struct Case {
    const char* vendor;
    nlohmann::json model;  // null here means "leave the field out"
    bool send_null;
    std::string expected;  // model in the body, or Google's path
  };
  const std::vector<Case> cases = {
      {"openai", nullptr, false, "gpt-5.4-mini"},
      {"openai", nullptr, true, "gpt-5.4-mini"},
      {"openai", "", false, "gpt-5.4-mini"},
      {"openai", " my-model ", false, " my-model "},
      {"mistral", "mistral-large-latest", false, "mistral-large-latest"},
      {"local", "", false, "llama3"},
      {"local", nullptr, true, "llama3"},
      {"local", "qwen3:8b", false, "qwen3:8b"},
      {"google", "models/models/gemini-2.5-pro", false,
       "/v1beta/models/gemini-2.5-pro:generateContent"},
      {"google", "gemini-x", false, "/v1beta/models/gemini-x:generateContent"},
      {"google", nullptr, true, "/v1beta/models/gemini-2.5-flash:generateContent"},
      // A name that would otherwise end the path stays inside it.
      {"google", "odd name?x#y", false, "/v1beta/models/odd%20name%3Fx%23y:generateContent"},
      // Nor can a slash add segments of its own.
      {"google", "tuned/../../v1/files", false,
       "/v1beta/models/tuned%2F..%2F..%2Fv1%2Ffiles:generateContent"},
  };
  // One body that matches every vendor's reply shape, so the same canned reply works for all
  // cases.
  server.set_reply(
      {.status = 200,
       .body =
           R"({"output_text":"ok","message":{"content":"ok"},"candidates":[{"content":{"parts":[{"text":"ok"}]}}],"choices":[{"message":{"content":"ok"}}]})"});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vendor) + " " + c.model.dump());
    auto provider = std::string(c.vendor) == "local" ? testing::local_profile()
                                                     : testing::cloud_profile(c.vendor);
    // Leaves the field out for a null model unless the case asks for an explicit null.
    if (!c.model.is_null() || c.send_null) provider["model"] = c.model;
    const std::size_t before = server.requests().size();
    const auto reply = send(provider);
    ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& sent = requests.back();
    if (std::string(c.vendor) == "google") {
      EXPECT_EQ(sent.target, c.expected);
    } else {
      // For the other vendors the model is read back from the JSON body that was sent.
      EXPECT_EQ(nlohmann::json::parse(sent.body)["model"], c.expected);
    }
  }
  // A Google model name that is a path step would leave the models path: nothing is sent.
  for (const char* step : {".", "..", "models/.."}) {
    SCOPED_TRACE(step);
    auto provider = testing::cloud_profile("google");
    // "models/.." becomes ".." once the prefix is stripped, so it is refused like the other two.
    provider["model"] = step;
    const std::size_t before = server.requests().size();
    const auto reply = send(provider);
    EXPECT_EQ(reply.message, "Quenby could not prepare the provider request.");
    // Refused while preparing, so the server count does not change.
    EXPECT_EQ(server.requests().size(), before);
  }
}

// The first send fails the certificate check and records nothing. After the test authority's
// bundle is configured, the same send succeeds over TLS.
TEST_F(GatewayWire, HttpsWithCertificateCheckingAgainstATestAuthority) {
  const testing::TestTls tls;
  testing::FakeServer secure(tls.server_context());
  // Only this vendor's endpoint is moved to the TLS server; the others still point at the plain
  // one.
  host.endpoints.anthropic = secure.base_url();
  secure.set_reply({.status = 200, .body = R"({"content":[{"text":"over TLS"}]})"});

  // Without the test authority the server's certificate is not trusted: nothing is sent.
  auto reply = send(testing::cloud_profile("anthropic"));
  EXPECT_EQ(reply.message,
            "Anthropic did not answer. Check your connection, saved key, model, and provider "
            "account, then try again.");
  EXPECT_TRUE(secure.requests().empty());

  // The CA bundle path is empty by default; setting it makes the test authority trusted.
  host.endpoints.ca_bundle_path = tls.ca_bundle().string();
  reply = send(testing::cloud_profile("anthropic"));
  ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
  EXPECT_EQ(reply.value["text"], "over TLS");
  const auto requests = secure.requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].target, "/v1/messages");
  EXPECT_EQ(requests[0].header("x-api-key"), kPlantedKey);
}

// The cloud endpoints are HTTPS base URLs with no trailing slash, since the request paths in the
// wire cases all begin with a slash. The local one is plain HTTP on the loopback address.
TEST(PublishedEndpoints, AreTheVendorsOwnHostsOverHttpsAndTheLocalService) {
  const auto endpoints = ai::published_provider_endpoints();
  for (const std::string* url :
       {&endpoints.openai, &endpoints.anthropic, &endpoints.google, &endpoints.groq,
        &endpoints.deepinfra, &endpoints.mistral, &endpoints.openrouter, &endpoints.together}) {
    EXPECT_TRUE(url->starts_with("https://")) << *url;
    EXPECT_FALSE(url->ends_with("/")) << *url;
  }
  EXPECT_EQ(endpoints.ollama, "http://127.0.0.1:11434");
  EXPECT_EQ(endpoints.provider_timeout, std::chrono::seconds(60));
  EXPECT_EQ(endpoints.ollama_check_timeout, std::chrono::seconds(3));
  EXPECT_EQ(endpoints.ollama_pull_timeout, std::chrono::seconds(1800));
  // An empty path means no extra bundle is configured by default.
  EXPECT_TRUE(endpoints.ca_bundle_path.empty());
}

}  // namespace
}  // namespace quenby
