#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "platform/url_opener.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace quenby::platform {
namespace {

class XdgUrlOpener final : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    // Started directly with an argument vector, never through a shell.
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      return false;
    }
    // Reap it in the background so no zombie is left behind.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    return true;
  }
};

}  // namespace

std::unique_ptr<UrlOpener> make_desktop_url_opener() { return std::make_unique<XdgUrlOpener>(); }

}  // namespace quenby::platform
