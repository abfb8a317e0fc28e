// The serve mode's HTTP contract, in-process: the router and server over a command table with a
// temporary data folder and an in-memory key store, serving a small fixture interface.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/base64.hpp"
#include "run/command_dispatcher.hpp"
#include "run/embedded/interface_pages.hpp"
#include "run/serve/http_server.hpp"
#include "run/serve/serve_mode.hpp"
#include "run/serve/serve_router.hpp"
#include "run/worker_pool.hpp"
#include "support/http_client.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

using testing::send_request;
using Json = nlohmann::json;

constexpr std::string_view kInlineScript = "document.documentElement.dataset.theme = 'dark';";
const std::string kPage =
    std::string("<!doctype html><html lang=\"en\"><head><title>Quenby</title>\n<script>") +
    std::string(kInlineScript) +
    "</script>\n<script type=\"module\" crossorigin src=\"/assets/app.js\"></script>"
    "</head><body><div id=\"root\"></div></body></html>";
const std::string kPng("\x89PNG\r\n\x1a\n\0\0fixture", 17);

const embedded::InterfaceFiles& fixture_files() {
  static const embedded::InterfaceFiles files({
      {"desktop.html", kPage},
      {"assets/app.js", "console.log('app');"},
      {"assets/app.css", "body{}"},
      {"app-icon.png", kPng},
      {"fonts/inter.woff2", "wOF2"},
  });
  return files;
}

std::string sha256_source(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return "'sha256-" +
         base64::encode_standard(std::span<const std::uint8_t>(digest.data(), length)) + "'";
}

// directive name -> its sources
std::map<std::string, std::set<std::string>> parse_policy(const std::string& policy) {
  std::map<std::string, std::set<std::string>> directives;
  std::stringstream all(policy);
  std::string directive;
  while (std::getline(all, directive, ';')) {
    std::stringstream words(directive);
    std::string name;
    words >> name;
    std::set<std::string> sources;
    for (std::string word; words >> word;) sources.insert(word);
    directives[name] = sources;
  }
  return directives;
}

class ServeContract : public ::testing::Test {
 protected:
  void SetUp() override {
    auto prepared = embedded::InterfacePages::prepare(fixture_files(), serve::serve_page_options());
    ASSERT_TRUE(prepared);
    pages_ = std::make_unique<embedded::InterfacePages>(std::move(*prepared));
    serve_with({});
  }
  // (Re)starts the server with these limits.
  void serve_with(serve::HttpLimits limits) {
    if (server_) server_->stop();
    auto bound = serve::HttpServer::bind_loopback(0, limits);
    ASSERT_TRUE(bound);
    server_ = std::move(*bound);
    port_ = server_->port();
    router_ = std::make_unique<serve::ServeRouter>(*pages_, dispatcher_, token_, port_);
    server_->start(router_->handler());
  }
  void TearDown() override {
    if (server_) server_->stop();
  }

  std::optional<testing::RawResponse> command(const std::string& name, const std::string& body,
                                              std::map<std::string, std::string> headers = {}) {
    headers.emplace("X-Quenby-Token", token_);
    headers.emplace("Content-Type", "application/json");
    return send_request(port_, testing::post("/ipc/" + name, body, headers));
  }
  [[nodiscard]] std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  testing::TestHost host_;
  WorkerPool pool_{2};
  CommandDispatcher dispatcher_{*host_.table, pool_};
  std::string token_ = "test-token-0123456789abcdefghijklmnopqrstuvw";
  std::unique_ptr<embedded::InterfacePages> pages_;
  std::unique_ptr<serve::HttpServer> server_;
  std::unique_ptr<serve::ServeRouter> router_;
  std::uint16_t port_ = 0;
};

TEST_F(ServeContract, EntryPageCarriesThePolicyDirectiveByDirective) {
  const auto response = send_request(port_, testing::get("/desktop.html"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->header("content-type"), "text/html; charset=utf-8");

  const auto policy = parse_policy(response->header("content-security-policy"));
  using Sources = std::set<std::string>;
  EXPECT_EQ(policy.at("default-src"), (Sources{"'self'"}));
  EXPECT_EQ(policy.at("img-src"), (Sources{"'self'", "data:", "blob:"}));
  EXPECT_EQ(policy.at("style-src"), (Sources{"'self'", "'unsafe-inline'"}));
  EXPECT_EQ(policy.at("font-src"), (Sources{"'self'", "data:"}));
  // Only the page's own inline script may run inline, by its hash.
  EXPECT_EQ(policy.at("script-src"), (Sources{"'self'", sha256_source(kInlineScript)}));
  // The page reaches only its own origin; the host makes every outside request.
  EXPECT_EQ(policy.at("connect-src"), (Sources{"'self'"}));
  EXPECT_EQ(policy.at("form-action"), (Sources{"'none'"}));
  EXPECT_EQ(policy.at("frame-ancestors"), (Sources{"'none'"}));
  EXPECT_EQ(policy.at("object-src"), (Sources{"'none'"}));
  EXPECT_EQ(policy.at("base-uri"), (Sources{"'self'"}));
  EXPECT_EQ(policy.size(), 10U);

  // The command bridge is loaded before any script of the page.
  const std::size_t bridge =
      response->body.find("<script src=\"/quenby-serve/bridge.js\"></script>");
  ASSERT_NE(bridge, std::string::npos);
  EXPECT_LT(bridge, response->body.find("<script>"));
  EXPECT_NE(response->body.find(std::string(kInlineScript)), std::string::npos);
}

TEST_F(ServeContract, EveryFileHasItsTypeAndThePolicy) {
  const std::string policy =
      send_request(port_, testing::get("/desktop.html"))->header("content-security-policy");
  struct Case {
    std::string target;
    std::string type;
    std::string body;
  };
  const std::vector<Case> cases{
      {"/assets/app.js", "text/javascript; charset=utf-8", "console.log('app');"},
      {"/assets/app.css", "text/css; charset=utf-8", "body{}"},
      {"/app-icon.png", "image/png", kPng},
      {"/fonts/inter.woff2", "font/woff2", "wOF2"},
      {"/assets/app.js?v=1", "text/javascript; charset=utf-8", "console.log('app');"},
      {"/assets/%61pp.js", "text/javascript; charset=utf-8", "console.log('app');"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const auto response = send_request(port_, testing::get(c.target));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->header("content-type"), c.type);
    EXPECT_EQ(response->header("content-security-policy"), policy);
    EXPECT_EQ(response->body, c.body);
  }
  const auto bridge = send_request(port_, testing::get("/quenby-serve/bridge.js"));
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->status, 200);
  EXPECT_EQ(bridge->header("content-type"), "text/javascript; charset=utf-8");
  EXPECT_NE(bridge->body.find("__QUENBY_INTERNALS__"), std::string::npos);
  EXPECT_NE(bridge->body.find("X-Quenby-Token"), std::string::npos);

  const auto head =
      send_request(port_, testing::with_method("HEAD", testing::get("/assets/app.js")));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->header("content-length"), "19");
  EXPECT_TRUE(head->body.empty());
}

TEST_F(ServeContract, OnlyTheEmbeddedFilesAreServed) {
  for (const std::string target :
       {"/index.html", "/assets/", "/assets/missing.js", "/desktop.html/",
        "/assets/../desktop.html", "/%2e%2e/desktop.html", "/..%2Fdesktop.html", "/DESKTOP.HTML",
        "/assets/app.js%00", "/%zz", "/ipc"}) {
    SCOPED_TRACE(target);
    const auto response = send_request(port_, testing::get(target));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404);
    EXPECT_FALSE(response->header("content-security-policy").empty());
  }
  const auto post = send_request(port_, testing::post("/desktop.html", ""));
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
}

TEST_F(ServeContract, ReloadingARouteGetsTheEntryPage) {
  const auto entry = send_request(port_, testing::get("/desktop.html"));
  ASSERT_TRUE(entry);
  for (const std::string target : {"/", "/journal", "/entry/e-1", "/settings?tab=data"}) {
    SCOPED_TRACE(target);
    const auto response = send_request(port_, testing::get(target));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, entry->body);
    EXPECT_FALSE(response->header("content-security-policy").empty());
  }
}

TEST_F(ServeContract, CommandsAnswerWithTheirStatusAndJson) {
  const auto written =
      command("quenby_write_storage_value", R"({"key":"norv.theme","value":"dark"})");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->status, 200);
  EXPECT_EQ(written->header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(written->body, "null");

  const auto read =
      command("quenby_read_storage_values", R"({"keys":["norv.theme","norv.entries.v1"]})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(Json::parse(read->body), (Json{{"norv.theme", "dark"}}));

  // A command's failure sentence: 422 with the sentence as a JSON string.
  const auto refused =
      command("quenby_write_storage_value", R"({"key":"other.theme","value":"dark"})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_EQ(Json::parse(refused->body), "That local vault key is not allowed.");

  struct Case {
    std::string name;
    std::string body;
    int status;
  };
  const std::vector<Case> cases{
      {"quenby_read_storage_values", "", 400},                          // listed key missing
      {"quenby_read_storage_values", R"({"keys":"norv.theme"})", 400},  // wrong type
      {"quenby_read_storage_values", "{not json", 400},
      {"quenby_read_storage_values", "[1,2]", 400},
      {"quenby_read_storage_values", R"({"keys":[],"extra":1})", 200},  // unlisted keys are ignored
      {"quenby_no_such_command", "{}", 404},
      {"QUENBY_READ_STORAGE_VALUES", R"({"keys":[]})", 404},  // names match byte for byte
      {"quenby_create_ai_approval_token", R"({"requestId":"r1"})", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.body);
    const auto response = command(c.name, c.body);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status);
    const Json body = Json::parse(response->body, nullptr, false);
    ASSERT_FALSE(body.is_discarded());
    if (c.status != 200) {
      EXPECT_TRUE(body.is_string()) << response->body;
    }
  }
}

TEST_F(ServeContract, RefusesWrongTokenOriginOrHost) {
  const std::string port = std::to_string(port_);
  struct Case {
    std::string what;
    std::optional<std::string> host;
    std::map<std::string, std::string> headers;
    int status;
  };
  const std::vector<Case> cases{
      {"right token", std::nullopt, {{"X-Quenby-Token", token_}}, 200},
      {"own origin", std::nullopt, {{"X-Quenby-Token", token_}, {"Origin", origin()}}, 200},
      {"no token", std::nullopt, {}, 403},
      {"wrong token", std::nullopt, {{"X-Quenby-Token", token_.substr(1) + "x"}}, 403},
      {"token prefix", std::nullopt, {{"X-Quenby-Token", token_.substr(0, 10)}}, 403},
      {"empty token", std::nullopt, {{"X-Quenby-Token", ""}}, 403},
      {"foreign origin",
       std::nullopt,
       {{"X-Quenby-Token", token_}, {"Origin", "http://evil.example"}},
       403},
      {"other loopback port",
       std::nullopt,
       {{"X-Quenby-Token", token_}, {"Origin", "http://127.0.0.1:1"}},
       403},
      {"localhost origin",
       std::nullopt,
       {{"X-Quenby-Token", token_}, {"Origin", "http://localhost:" + port}},
       403},
      {"opaque origin", std::nullopt, {{"X-Quenby-Token", token_}, {"Origin", "null"}}, 403},
      {"host by name", "localhost:" + port, {{"X-Quenby-Token", token_}}, 403},
      {"rebound host", "evil.example:" + port, {{"X-Quenby-Token", token_}}, 403},
      {"host without port", "127.0.0.1", {{"X-Quenby-Token", token_}}, 403},
      {"no host", "", {{"X-Quenby-Token", token_}}, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto response =
        send_request(port_, testing::post("/ipc/quenby_read_storage_values",
                                          R"({"keys":["norv.theme"]})", c.headers, c.host));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status);
  }
  // A page fetched through another host name or from another origin gets nothing either.
  EXPECT_EQ(send_request(port_, testing::get("/desktop.html", {}, "localhost:" + port))->status,
            403);
  EXPECT_EQ(send_request(port_, testing::get("/desktop.html", {{"Origin", "http://evil.example"}}))
                ->status,
            403);
  // Two Host headers are refused, whatever they say.
  const auto doubled =
      send_request(port_, testing::get("/desktop.html", {{"Host", "127.0.0.1:" + port}}));
  EXPECT_EQ(doubled->status, 403);
  EXPECT_EQ(send_request(port_, testing::get("/ipc/quenby_read_storage_values",
                                             {{"X-Quenby-Token", token_}}))
                ->status,
            405);
}

TEST_F(ServeContract, KeepsConnectionsOpenAndRejectsMalformedRequests) {
  testing::HttpConnection connection(port_);
  for (int i = 0; i < 3; ++i) {
    const auto response =
        connection.exchange(testing::request_text(testing::get("/assets/app.js"), port_));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->header("connection"), "keep-alive");
  }
  // A body announced with 100-continue is read after the interim answer.
  const auto continued =
      send_request(port_, testing::post("/ipc/quenby_read_storage_values", R"({"keys":[]})",
                                        {{"X-Quenby-Token", token_}, {"Expect", "100-continue"}}));
  ASSERT_TRUE(continued);
  EXPECT_EQ(continued->status, 200);

  const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  struct Case {
    std::string what;
    std::string raw;
    int status;
  };
  const std::vector<Case> cases{
      {"garbage", "hello\r\n\r\n", 400},
      {"no version", "GET /desktop.html\r\n" + host + "\r\n", 400},
      {"HTTP/2", "GET /desktop.html HTTP/2.0\r\n" + host + "\r\n", 400},
      {"absolute form", "GET http://127.0.0.1/desktop.html HTTP/1.1\r\n" + host + "\r\n", 400},
      {"bad header", "GET /desktop.html HTTP/1.1\r\n" + host + "no colon here\r\n\r\n", 400},
      {"chunked", "POST /ipc/x HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       501},
      {"bad length", "POST /ipc/x HTTP/1.1\r\n" + host + "Content-Length: 1x\r\n\r\n", 400},
      {"two lengths",
       "POST /ipc/x HTTP/1.1\r\n" + host + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"huge body",
       "POST /ipc/x HTTP/1.1\r\n" + host + "X-Quenby-Token: " + token_ +
           "\r\nContent-Length: 999999999999\r\n\r\n",
       413},
      {"huge head",
       "GET /desktop.html HTTP/1.1\r\n" + host + "X-Fill: " + std::string(70000, 'a') + "\r\n\r\n",
       431},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HttpConnection raw(port_);
    const auto response = raw.exchange(c.raw);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status);
    EXPECT_TRUE(raw.closed_by_peer());
  }
}

// Sends raw bytes on a fresh connection without reading anything back.
int connect_and_send(std::uint16_t port, std::string_view bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
  if (!bytes.empty()) (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return fd;
}

// Everything the server sends until it ends the connection.
std::string read_to_end(int fd) {
  std::string all;
  char chunk[65536];
  for (;;) {
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    if (::poll(&p, 1, 20000) <= 0) break;
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    all.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return all;
}

TEST_F(ServeContract, JudgesTheHeadBeforeTheBodyAndCutsOffSlowClients) {
  // A large value to read later, written before the limits are made short.
  const std::string value(32 * 1024 * 1024, 'v');
  ASSERT_EQ(
      command("quenby_write_storage_value", Json{{"key", "norv.big"}, {"value", value}}.dump())
          ->status,
      200);
  serve_with({.request_deadline = std::chrono::milliseconds(300),
              .first_byte_limit = std::chrono::milliseconds(300),
              .idle_limit = std::chrono::milliseconds(300),
              .send_limit = std::chrono::milliseconds(300)});
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  const std::string head_of_write = "POST /ipc/quenby_write_storage_value HTTP/1.1\r\n" + host;

  // A stranger's announced body is refused on the head alone; the server does not wait for it.
  const std::string stranger = read_to_end(
      connect_and_send(port_, head_of_write + "Content-Length: 100000000\r\n\r\n{\"key\""));
  EXPECT_TRUE(stranger.starts_with("HTTP/1.1 403 ")) << stranger;
  EXPECT_NE(stranger.find("Connection: close"), std::string::npos);

  struct Case {
    std::string what;
    std::string sent;
    std::string answer;  // the start of what comes back before the connection ends
  };
  const std::vector<Case> cases{
      {"idle connection", "", ""},
      {"head that never ends", "GET /desktop.html HTTP/1.1\r\nHo", "HTTP/1.1 408 "},
      {"body that never ends",
       head_of_write + "X-Quenby-Token: " + token_ + "\r\nContent-Length: 100\r\n\r\n{\"key\"",
       "HTTP/1.1 408 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string answer = read_to_end(connect_and_send(port_, c.sent));
    EXPECT_TRUE(answer.starts_with(c.answer)) << answer;
    if (c.answer.empty()) {
      EXPECT_TRUE(answer.empty()) << answer;
    }
  }

  // A client that stops taking a large answer is dropped rather than waited for.
  const std::string read_body = R"({"keys":["norv.big"]})";
  const int reader = connect_and_send(
      port_,
      "POST /ipc/quenby_read_storage_values HTTP/1.1\r\n" + host + "X-Quenby-Token: " + token_ +
          "\r\nContent-Length: " + std::to_string(read_body.size()) + "\r\n\r\n" + read_body);
  // Once the answer has started, take nothing until well after the send limit has passed.
  pollfd started{.fd = reader, .events = POLLIN, .revents = 0};
  ASSERT_EQ(::poll(&started, 1, 20000), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::string partial = read_to_end(reader);
  EXPECT_TRUE(partial.starts_with("HTTP/1.1 200 ")) << partial.substr(0, 40);
  EXPECT_LT(partial.size(), value.size())
      << "the whole answer was sent to a client that did not read";

  // The server still answers whoever asks properly.
  EXPECT_EQ(command("quenby_read_storage_values", R"({"keys":[]})")->status, 200);
}

// Reads until the head of one answer has arrived (an interim or a final one).
std::string read_head(int fd) {
  std::string all;
  char chunk[4096];
  while (all.find("\r\n\r\n") == std::string::npos) {
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    if (::poll(&p, 1, 20000) <= 0) break;
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    all.append(chunk, static_cast<std::size_t>(got));
  }
  return all;
}

TEST_F(ServeContract, BodiesInFlightShareABudgetAndTheOverflowIsRefusedUnread) {
  serve_with({.body_budget = 64 * 1024});
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  const std::string value(40 * 1024, 'a');
  const std::string body = Json{{"key", "norv.big"}, {"value", value}}.dump();
  // The first client's body is on its way: the interim answer says its room is taken.
  const int first = connect_and_send(
      port_, "POST /ipc/quenby_write_storage_value HTTP/1.1\r\n" + host + "X-Quenby-Token: " +
                 token_ + "\r\nExpect: 100-continue\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n\r\n");
  ASSERT_TRUE(read_head(first).starts_with("HTTP/1.1 100 "));

  // A second large body does not fit beside it: refused before it is read, with a sentence.
  const auto second = command("quenby_write_storage_value",
                              Json{{"key", "norv.other"}, {"value", std::string(30 * 1024, 'b')}}
                                  .dump());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 413);
  EXPECT_EQ(Json::parse(second->body),
            "Quenby is still taking in other large changes. Try again in a moment.");
  EXPECT_EQ(second->header("connection"), "close");

  // A client within the budget is served meanwhile.
  const auto small = command("quenby_write_storage_value",
                             Json{{"key", "norv.theme"}, {"value", "dark"}}.dump());
  ASSERT_TRUE(small);
  EXPECT_EQ(small->status, 200);

  // The first body arrives whole and is saved; its room comes back.
  (void)::send(first, body.data(), body.size(), MSG_NOSIGNAL);
  EXPECT_TRUE(read_head(first).starts_with("HTTP/1.1 200 "));
  ::close(first);
  const auto again = command("quenby_write_storage_value",
                             Json{{"key", "norv.other"}, {"value", std::string(30 * 1024, 'b')}}
                                 .dump());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  const auto read = command("quenby_read_storage_values", R"({"keys":["norv.big"]})");
  EXPECT_EQ(Json::parse(read->body)["norv.big"], value);
}

TEST_F(ServeContract, SilentConnectionsCloseSoonAndStrangersGiveWayWhenFull) {
  serve_with({.first_byte_limit = std::chrono::milliseconds(300), .max_connections = 3});
  // A connection that never speaks is closed without an answer.
  EXPECT_EQ(read_to_end(connect_and_send(port_, "")), "");

  // Once it has spoken, a connection may rest longer than the first-byte limit.
  testing::HttpConnection resting(port_);
  const auto page = testing::request_text(testing::get("/assets/app.js"), port_);
  ASSERT_EQ(resting.exchange(page)->status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_EQ(resting.exchange(page)->status, 200);

  serve_with({.max_connections = 3});
  std::vector<int> strangers;
  for (int i = 0; i < 3; ++i) strangers.push_back(connect_and_send(port_, ""));
  // The cap is reached by connections that showed no token: each newcomer with the token takes
  // one's place.
  const auto call = testing::request_text(
      testing::post("/ipc/quenby_read_storage_values", R"({"keys":[]})",
                    {{"X-Quenby-Token", token_}}),
      port_);
  std::vector<std::unique_ptr<testing::HttpConnection>> trusted;
  for (int i = 0; i < 3; ++i) {
    trusted.push_back(std::make_unique<testing::HttpConnection>(port_));
    const auto answer = trusted.back()->exchange(call);
    ASSERT_TRUE(answer) << i;
    EXPECT_EQ(answer->status, 200) << i;
  }
  for (const int fd : strangers) EXPECT_EQ(read_to_end(fd), "");
  // Every place is held by a connection that showed the token: a newcomer is turned away.
  const auto turned_away = send_request(port_, testing::get("/desktop.html"));
  ASSERT_TRUE(turned_away);
  EXPECT_EQ(turned_away->status, 503);
  // And those connections go on being served.
  for (auto& connection : trusted) EXPECT_EQ(connection->exchange(call)->status, 200);
}

TEST(InlineScriptHashes, CoverInlineBlocksOnly) {
  const std::string page =
      "<script>a()</script><SCRIPT type=\"module\">b()</SCRIPT><script src=\"/x.js\"></script>"
      "<script\nsrc='/y.js'></script><script data-src=\"z\">c()</script><script></script>";
  EXPECT_EQ(embedded::inline_script_hashes(page),
            (std::vector<std::string>{sha256_source("a()"), sha256_source("b()"),
                                      sha256_source("c()"), sha256_source("")}));
  EXPECT_FALSE(
      embedded::InterfacePages::prepare(embedded::InterfaceFiles({{"assets/app.js", "x"}})));
}

}  // namespace
}  // namespace quenby
