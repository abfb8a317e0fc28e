#pragma once
// The real program in serve mode as a child process, and a client that runs commands on it
// the way the served page does (token header, loopback Host, one keep-alive connection).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/http_client.hpp"

namespace quenby::testing {

struct ServeOptions {
  std::vector<std::string> args{"--serve"};
  std::filesystem::path data_home;  // XDG_DATA_HOME of the child
  // Keeps the session bus of the test (a private keyring); otherwise the child is pointed at a
  // bus that does not exist, so no key store is reached by accident.
  bool keyring = false;
};

class ServeProgram {
 public:
  ServeProgram(const std::string& program, const ServeOptions& options);
  ~ServeProgram();
  ServeProgram(const ServeProgram&) = delete;
  ServeProgram& operator=(const ServeProgram&) = delete;

  // Reads standard output until its first line is complete.
  std::string first_line();
  // The port and launch token from the first line; nothing when the line is not the address.
  struct Address {
    std::uint16_t port = 0;
    std::string token;
  };
  std::optional<Address> address();
  // Waits for the exit status (128 + signal for a signal); reads the rest of both outputs.
  int wait_exit();
  void signal(int number) const;
  // SIGKILL and reap.
  void kill_now();
  [[nodiscard]] pid_t pid() const { return pid_; }
  [[nodiscard]] const std::string& all_stdout() const { return stdout_; }
  [[nodiscard]] const std::string& all_stderr() const { return stderr_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool exited_ = false;
  std::string stdout_;
  std::string stderr_;
};

// One command's answer: the HTTP status and the JSON body (a value or a sentence).
struct CommandAnswer {
  int status = 0;
  nlohmann::json body;
};

// Runs commands over one keep-alive connection. Not for use from several threads at once.
class CommandClient {
 public:
  CommandClient(std::uint16_t port, std::string token);
  // Nothing when the connection failed (the program died, or closed it).
  std::optional<CommandAnswer> run(const std::string& command, const nlohmann::json& args);

 private:
  std::uint16_t port_;
  std::string token_;
  std::unique_ptr<HttpConnection> connection_;
};

// A loopback port that was free a moment ago.
std::uint16_t free_port();

// The resident memory of a process, in kilobytes (0 when it cannot be read).
std::size_t resident_kb(pid_t pid);

}  // namespace quenby::testing
