/*
 * Finds the user's data folder under the XDG base-directory rule and names the application's own
 * folder inside it, or gives none when no absolute base is known.
 */
#include <cstdlib>

#include "platform/data_folder.hpp"

namespace quenby::platform {
namespace {

class XdgDataFolder final : public DataFolder {
 public:
  [[nodiscard]] std::optional<std::filesystem::path> application_data() const override {
    // XDG: $XDG_DATA_HOME when set to an absolute path, else ~/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
      return std::filesystem::path(xdg) / kApplicationIdentifier;
    }
    // An unset or relative HOME yields no folder rather than a path relative to the working
    // directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
      return std::filesystem::path(home) / ".local" / "share" / kApplicationIdentifier;
    }
    return std::nullopt;
  }
};

}  // namespace

std::unique_ptr<DataFolder> make_user_data_folder() { return std::make_unique<XdgDataFolder>(); }

}  // namespace quenby::platform
