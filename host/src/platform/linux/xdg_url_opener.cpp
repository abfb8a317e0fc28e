#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "platform/url_opener.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace quenby::platform {
namespace {

class SpawnFileActions {
 public:
  SpawnFileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnFileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  [[nodiscard]] bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

class ProgramUrlOpener final : public UrlOpener {
 public:
  explicit ProgramUrlOpener(std::string program) : program_(std::move(program)) {}

  bool open(const std::string& url) override {
    // The opener gets no input and none of our open files (vault, sockets); output stays ours.
    SpawnFileActions actions;
    if (!actions.ok() ||
        posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0) != 0 ||
        posix_spawn_file_actions_addclosefrom_np(actions.get(), 3) != 0) {
      return false;
    }
    // Started directly with an argument vector, never through a shell.
    std::vector<char*> argv{program_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program_.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) {
      return false;
    }
    // Not awaited; reaped in the background so no zombie is left behind.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    return true;
  }

 private:
  std::string program_;
};

}  // namespace

std::unique_ptr<UrlOpener> make_desktop_url_opener() {
  return std::make_unique<ProgramUrlOpener>("xdg-open");
}

std::unique_ptr<UrlOpener> make_program_url_opener(std::string program) {
  return std::make_unique<ProgramUrlOpener>(std::move(program));
}

}  // namespace quenby::platform
