// The real program in serve mode, as a child process: its command line, its single output
// line, the embedded interface it serves and how it ends.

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

#include "http_client.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

class ServeProgram {
 public:
  explicit ServeProgram(std::vector<std::string> args, const std::filesystem::path& data_home) {
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      ::close(out[0]);
      ::close(err[0]);
      ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
      // The commands used here need no key store; make sure none is reached by accident.
      ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenby-test-bus", 1);
      std::vector<char*> argv{const_cast<char*>(QUENBY_PROGRAM)};
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(QUENBY_PROGRAM, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~ServeProgram() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }

  // Reads standard output until its first line is complete.
  std::string first_line() {
    while (stdout_.find('\n') == std::string::npos && read_into(out_, stdout_)) {
    }
    return stdout_.substr(0, stdout_.find('\n') + 1);
  }
  // Waits for the exit status; reads the rest of both outputs.
  int wait_exit() {
    while (read_into(out_, stdout_)) {
    }
    while (read_into(err_, stderr_)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void signal(int number) const { ::kill(pid_, number); }
  [[nodiscard]] const std::string& all_stdout() const { return stdout_; }
  [[nodiscard]] const std::string& all_stderr() const { return stderr_; }

 private:
  static bool read_into(int fd, std::string& into) {
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    if (::poll(&p, 1, 30000) <= 0) return false;
    char chunk[4096];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) return false;
    into.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool exited_ = false;
  std::string stdout_;
  std::string stderr_;
};

std::uint16_t free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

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
