// Builds without a window toolkit (sanitizer and fuzz builds) still make a program; it can
// only serve the interface to a browser.

#include "platform/folder_chooser.hpp"
#include "platform/window.hpp"

namespace quenby::platform {

Result<void> run_main_window(const MainWindowConfig& /*config*/) {
  return fail("this build has no window; run it with --serve to open Quenby in a browser");
}

std::unique_ptr<FolderChooser> make_window_folder_chooser() { return nullptr; }

}  // namespace quenby::platform
