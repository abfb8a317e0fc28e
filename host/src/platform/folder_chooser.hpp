#pragma once
// The desktop's folder chooser, for picking where automatic backups go. Only the window has one;
// the serve mode and tests have none, and the page then takes a typed path instead.

#include <memory>
#include <optional>
#include <string>

namespace quenby::platform {

class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  // Shows the chooser, starting in `start` when that is a folder, and waits for the answer: the
  // chosen folder's absolute path, or nullopt when the user cancelled. Called from a worker
  // thread, never from the window's own.
  virtual std::optional<std::string> choose(const std::string& title, const std::string& start) = 0;
};

// The window's chooser, or nullptr in a build without a window.
std::unique_ptr<FolderChooser> make_window_folder_chooser();

}  // namespace quenby::platform
