/*
 * Runs the program as a forked child with standard output and standard error on pipes, gathering
 * what it writes into `stdout_` and `stderr_` as tests ask for it. `first_line` and `address` read
 * only until the first newline, while `wait_exit` drains both pipes to end of file before reaping.
 * The destructor sends SIGKILL to and reaps any child that was never waited for. `CommandClient`
 * sends commands as the page does over one lazily opened connection, reopening it after a failure
 * or a Connection: close.
 */
#include "support/serve_program.hpp"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

namespace quenby::testing {
namespace {

// Waits up to 30 s for data; a timeout, an error or end of file returns false, which ends each
// caller's read loop.
bool read_into(int fd, std::string& into) {
  pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
  if (::poll(&p, 1, 30000) <= 0) return false;
  char chunk[4096];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got <= 0) return false;
  into.append(chunk, static_cast<std::size_t>(got));
  return true;
}

const std::regex kUrlLine(
    R"(QUENBY_SERVE_URL=http://127\.0\.0\.1:(\d+)/desktop\.html#token=([A-Za-z0-9_-]{43})\n)");

}  // namespace

ServeProgram::ServeProgram(const std::string& program, const ServeOptions& options) {
  int out[2];
  int err[2];
  // When a pipe cannot be made, nothing is forked and `pid_`, `out_` and `err_` stay -1.
  if (::pipe(out) != 0 || ::pipe(err) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    ::setenv("XDG_DATA_HOME", options.data_home.c_str(), 1);
    // Unless a keyring is wanted, the child's bus address is replaced with a socket path that does
    // not exist.
    if (!options.keyring) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenby-test-bus", 1);
    }
    // `execv` needs mutable `char*`, so the arguments are copied and the copy lives until the
    // exec.
    std::vector<std::string> args = options.args;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent keeps only the read ends; with its write ends closed, end of file arrives once the
  // child exits.
  out_ = out[0];
  err_ = err[0];
}

ServeProgram::~ServeProgram() {
  if (pid_ > 0 && !exited_) kill_now();
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

std::string ServeProgram::first_line() {
  while (stdout_.find('\n') == std::string::npos && read_into(out_, stdout_)) {
  }
  // When reading stops without a newline, `find` yields npos and npos + 1 wraps to 0, so the
  // result is empty; otherwise the newline is included.
  return stdout_.substr(0, stdout_.find('\n') + 1);
}

std::optional<ServeProgram::Address> ServeProgram::address() {
  const std::string line = first_line();
  std::smatch match;
  if (!std::regex_match(line, match, kUrlLine)) return std::nullopt;
  return Address{.port = static_cast<std::uint16_t>(std::stoi(match[1])), .token = match[2]};
}

int ServeProgram::wait_exit() {
  while (read_into(out_, stdout_)) {
  }
  while (read_into(err_, stderr_)) {
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  exited_ = true;
  // A normal exit gives its status; death by a signal gives 128 plus its number, e.g. 137 for
  // SIGKILL.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ServeProgram::signal(int number) const { ::kill(pid_, number); }

void ServeProgram::kill_now() {
  if (exited_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  exited_ = true;
}

CommandClient::CommandClient(std::uint16_t port, std::string token)
    : port_(port), token_(std::move(token)) {}

std::optional<CommandAnswer> CommandClient::run(const std::string& command,
                                                const nlohmann::json& args) {
  // The connection is opened on first use and again after a failure or a close.
  if (!connection_) connection_ = std::make_unique<HttpConnection>(port_);
  const Request request = post("/ipc/" + command, args.dump(),
                               {{"X-Quenby-Token", token_}, {"Content-Type", "application/json"}});
  const auto response = connection_->exchange(request_text(request, port_));
  if (!response) {
    connection_.reset();
    return std::nullopt;
  }
  // Header names were lower-cased by `exchange`; the value must be exactly "close".
  if (response->header("connection") == "close") connection_.reset();
  CommandAnswer answer{.status = response->status, .body = nullptr};
  // Parsing without exceptions gives a discarded value for a body that is not JSON, rather than
  // throwing.
  answer.body = nlohmann::json::parse(response->body, nullptr, false);
  return answer;
}

// Binding to port 0 lets the kernel pick a free port, which `getsockname` reads back before the
// socket is closed.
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

std::size_t resident_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // A line such as "VmRSS:    12345 kB" yields 12345: `stoul` skips the leading spaces and stops
    // at " kB".
    if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6));
  }
  return 0;
}

}  // namespace quenby::testing
