// The real program in serve mode, as a child process: its command line, its single output
// line, the embedded interface it serves and how it ends.

#include "support/serve_program.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/http_client.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

// The program with these arguments and data folder, reaching no key store.
testing::ServeOptions serve_options(std::vector<std::string> args,
                                    const std::filesystem::path& data_home) {
  // Only the arguments and the data folder are set; `keyring` keeps its default of false, so the
  // child is pointed at a session bus that does not exist.
  testing::ServeOptions options;
  options.args = std::move(args);
  options.data_home = data_home;
  return options;
}

// Fixes the executable to `QUENBY_PROGRAM`, so each test passes only arguments and a data folder.
class ServeProgram : public testing::ServeProgram {
 public:
  ServeProgram(std::vector<std::string> args, const std::filesystem::path& data_home)
      : testing::ServeProgram(QUENBY_PROGRAM, serve_options(std::move(args), data_home)) {}
};

using testing::free_port;

// `regex_match` must consume the whole line, trailing newline included, so a partial or extra line
// fails; group 1 is the port and group 2 the launch token of exactly 43 URL-safe characters taken
// from the fragment.
const std::regex kUrlLine(
    R"(QUENBY_SERVE_URL=http://127\.0\.0\.1:(\d+)/desktop\.html#token=([A-Za-z0-9_-]{43})\n)");

TEST(ServeProgram, PrintsOneLineServesAndEndsWithStatusZeroOnEitherSignal) {
  // The whole scenario runs once per signal, each time with a fresh data folder and a fresh child.
  for (const int stop : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(stop == SIGTERM ? "SIGTERM" : "SIGINT");
    testing::TempDir data;
    ServeProgram program({"--serve"}, data.path());
    const std::string line = program.first_line();
    // An empty line means standard output ended before any newline; only then is the status read,
    // and 101 is the one status treated as a skip instead of a failure.
    if (line.empty() && program.wait_exit() == 101)
      GTEST_SKIP() << "this build embeds no interface";
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, kUrlLine)) << line;
    const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    const std::string token = match[2];

    // The page itself is fetched without the token header; only the `/ipc` calls below carry it.
    const auto page = testing::send_request(port, testing::get("/desktop.html"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->header("content-type"), "text/html; charset=utf-8");
    // The policy only has to contain `script-src 'self'` somewhere, not equal it.
    EXPECT_NE(page->header("content-security-policy").find("script-src 'self'"), std::string::npos);
    EXPECT_NE(page->body.find("/quenby-serve/bridge.js"), std::string::npos);

    const auto approval = testing::send_request(
        port, testing::post("/ipc/quenby_create_ai_approval_token", R"({"requestId":"r1"})",
                            {{"X-Quenby-Token", token}}));
    ASSERT_TRUE(approval);
    EXPECT_EQ(approval->status, 200);
    // The body must be a JSON string; `get<std::string>` throws on any other JSON type, which also
    // fails the test.
    EXPECT_EQ(nlohmann::json::parse(approval->body).get<std::string>().size(), 43U);
    // The same request with a wrong token must be refused, so the token is checked on every call,
    // not once per connection.
    const auto refused = testing::send_request(
        port, testing::post("/ipc/quenby_create_ai_approval_token", R"({"requestId":"r1"})",
                            {{"X-Quenby-Token", "wrong"}}));
    EXPECT_EQ(refused->status, 403);

    program.signal(stop);
    EXPECT_EQ(program.wait_exit(), 0);
    // Comparing the whole of standard output with the first line proves nothing else was printed
    // while serving or while shutting down.
    EXPECT_EQ(program.all_stdout(), line) << "exactly one line on standard output";
  }
}

TEST(ServeProgram, UsesTheGivenPortAndRefusesBadArguments) {
  testing::TempDir data;
  const std::uint16_t port = free_port();
  {
    ServeProgram program({"--serve", "--port", std::to_string(port)}, data.path());
    const std::string line = program.first_line();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, kUrlLine)) << line;
    EXPECT_EQ(match[1], std::to_string(port));
    // A second program cannot take the same port, and says so.
    ServeProgram second({"--serve", "--port", std::to_string(port)}, data.path());
    // `wait_exit` blocks until the second child ends, so its status and both outputs are complete
    // here.
    EXPECT_EQ(second.wait_exit(), 1);
    EXPECT_TRUE(second.all_stdout().empty());
    EXPECT_NE(second.all_stderr().find("error while running Quenby"), std::string::npos);
    // The first program is stopped inside the block, so its destructor has nothing to kill and the
    // port is released before the bad-argument runs.
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_exit(), 0);
  }
  // The cases are a missing port value, one above 65535, a negative one, `--port` without
  // `--serve`, and an unknown flag; each must end with status 2 and print nothing on standard
  // output.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--serve", "--port"},
                                                                {"--serve", "--port", "65536"},
                                                                {"--serve", "--port", "-1"},
                                                                {"--port", "80"},
                                                                {"--frobnicate"}}) {
    ServeProgram program(args, data.path());
    EXPECT_EQ(program.wait_exit(), 2) << args.back();
    EXPECT_TRUE(program.all_stdout().empty());
  }
}

// Opens a connection and sends `bytes`; -1 when the connection cannot be made.
int open_and_send(std::uint16_t port, std::string_view bytes) {
  // The raw descriptor is returned so the caller can keep writing on it; the caller must close it.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  // A host that neither reads nor closes fails the test instead of hanging it.
  timeval limit{.tv_sec = 20, .tv_usec = 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  // A single `send` without retry; `MSG_NOSIGNAL` keeps a peer that already closed from raising
  // SIGPIPE in the test process.
  if (!bytes.empty()) (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return fd;
}

// Strangers that announce huge bodies and send as fast as they can, and clients that trickle a
// request head and never finish it, while the page's own client keeps working. The host must
// neither read the strangers' bodies into memory nor stop serving.
TEST(ServeProgram, StrangersBodiesAndSlowClientsLeaveMemoryFlatAndThePageServed) {
  testing::TempDir data;
  ServeProgram program({"--serve"}, data.path());
  const auto address = program.address();
  // `address` yields nothing when the first line is missing or malformed; only an exit with 101
  // turns that into a skip.
  if (!address && program.wait_exit() == 101) GTEST_SKIP() << "this build embeds no interface";
  ASSERT_TRUE(address);
  testing::CommandClient page(address->port, address->token);
  const nlohmann::json read_args = {{"keys", {"norv.theme", "norv.entries.v1"}}};
  // One command is served before the baseline is taken, so the baseline already includes what
  // serving a command costs.
  ASSERT_EQ(page.run("quenby_read_storage_values", read_args)->status, 200);
  const std::size_t before_kb = testing::resident_kb(program.pid());
  // `resident_kb` returns 0 when `/proc` cannot be read, which would make the memory bound
  // meaningless.
  ASSERT_GT(before_kb, 0U);

  const std::string host = "Host: 127.0.0.1:" + std::to_string(address->port) + "\r\n";
  std::atomic<bool> stop{false};
  std::vector<std::thread> slow;
  // Each slow client sends one byte every 20 ms and never the blank line; with a five-digit port
  // the head is 70 bytes, about 1.4 seconds, after which the connection is held open until `stop`.
  for (int i = 0; i < 16; ++i) {
    slow.emplace_back([&] {
      const std::string head = "POST /ipc/quenby_read_storage_values HTTP/1.1\r\n" + host;
      const int fd = open_and_send(address->port, "");
      for (std::size_t at = 0; !stop && at < head.size(); ++at) {
        (void)::send(fd, &head[at], 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::close(fd);
    });
  }
  constexpr std::size_t kAnnounced = 200U * 1024 * 1024;
  std::atomic<std::size_t> delivered{0};
  std::vector<std::thread> strangers;
  for (int i = 0; i < 4; ++i) {
    // `i` is copied because the loop variable changes while the thread runs.
    strangers.emplace_back([&, i] {
      // Even strangers send no token and odd ones a wrong one; both must be refused without the
      // body being read.
      const std::string token = i % 2 == 0 ? "" : "X-Quenby-Token: not-the-token\r\n";
      const int fd = open_and_send(
          address->port, "POST /ipc/quenby_write_storage_value HTTP/1.1\r\n" + host + token +
                             "Content-Length: " + std::to_string(kAnnounced) + "\r\n\r\n");
      const std::string chunk(1024 * 1024, 'x');
      for (std::size_t sent = 0; sent < kAnnounced;) {
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) break;  // the host hung up, as it should
        sent += static_cast<std::size_t>(n);
        // `delivered` sums all four strangers, yet it is compared below with one announced body,
        // so the test fails if the host accepts even a single body's worth in total.
        delivered += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
  }
  // The page's own client is served all along.
  for (int i = 0; i < 20; ++i) {
    const auto answer = page.run("quenby_read_storage_values", read_args);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const auto token = page.run("quenby_create_ai_approval_token", {{"requestId", "r"}});
    ASSERT_TRUE(token);
    EXPECT_EQ(token->status, 200);
  }
  // A stranger's thread ends when the host hangs up or the full body is sent, so memory is
  // measured after all sending has stopped but while the slow clients still hold their
  // connections.
  for (auto& stranger : strangers) stranger.join();
  const std::size_t after_kb = testing::resident_kb(program.pid());
  stop = true;
  for (auto& client : slow) client.join();

  EXPECT_LT(delivered.load(), kAnnounced) << "the host went on taking the strangers' bodies";
  // 32 × 1024 kB allows 32 MiB of growth against the 800 MiB the four strangers announce.
  EXPECT_LT(after_kb, before_kb + 32 * 1024)
      << "resident memory grew from " << before_kb << " kB to " << after_kb << " kB";
  // A last command after every other connection has closed shows the host is still serving.
  EXPECT_EQ(page.run("quenby_read_storage_values", read_args)->status, 200);
}

}  // namespace
}  // namespace quenby
