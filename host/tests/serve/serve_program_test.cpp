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

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "support/http_client.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

// The program with these arguments and data folder, reaching no key store.
testing::ServeOptions serve_options(std::vector<std::string> args,
                                    const std::filesystem::path& data_home) {
  testing::ServeOptions options;
  options.args = std::move(args);
  options.data_home = data_home;
  return options;
}

class ServeProgram : public testing::ServeProgram {
 public:
  ServeProgram(std::vector<std::string> args, const std::filesystem::path& data_home)
      : testing::ServeProgram(QUENBY_PROGRAM, serve_options(std::move(args), data_home)) {}
};

using testing::free_port;

const std::regex kUrlLine(
    R"(QUENBY_SERVE_URL=http://127\.0\.0\.1:(\d+)/desktop\.html#token=([A-Za-z0-9_-]{43})\n)");

TEST(ServeProgram, PrintsOneLineServesAndEndsWithStatusZeroOnEitherSignal) {
  for (const int stop : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(stop == SIGTERM ? "SIGTERM" : "SIGINT");
    testing::TempDir data;
    ServeProgram program({"--serve"}, data.path());
    const std::string line = program.first_line();
    if (line.empty() && program.wait_exit() == 101)
      GTEST_SKIP() << "this build embeds no interface";
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, kUrlLine)) << line;
    const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    const std::string token = match[2];

    const auto page = testing::send_request(port, testing::get("/desktop.html"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page->header("content-security-policy").find("script-src 'self'"), std::string::npos);
    EXPECT_NE(page->body.find("/quenby-serve/bridge.js"), std::string::npos);

    const auto approval = testing::send_request(
        port, testing::post("/ipc/quenby_create_ai_approval_token", R"({"requestId":"r1"})",
                            {{"X-Quenby-Token", token}}));
    ASSERT_TRUE(approval);
    EXPECT_EQ(approval->status, 200);
    EXPECT_EQ(nlohmann::json::parse(approval->body).get<std::string>().size(), 43U);
    const auto refused = testing::send_request(
        port, testing::post("/ipc/quenby_create_ai_approval_token", R"({"requestId":"r1"})",
                            {{"X-Quenby-Token", "wrong"}}));
    EXPECT_EQ(refused->status, 403);

    program.signal(stop);
    EXPECT_EQ(program.wait_exit(), 0);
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
    EXPECT_EQ(second.wait_exit(), 1);
    EXPECT_TRUE(second.all_stdout().empty());
    EXPECT_NE(second.all_stderr().find("error while running Quenby"), std::string::npos);
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_exit(), 0);
  }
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

}  // namespace
}  // namespace quenby
