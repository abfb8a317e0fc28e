#pragma once
// The per-user application-data folder (XDG data home on Linux).

#include <filesystem>
#include <memory>
#include <optional>

namespace quenby::platform {

inline constexpr const char* kApplicationIdentifier = "com.wrenfield.quenby";

class DataFolder {
 public:
  virtual ~DataFolder() = default;
  // The folder for this application's data, or nothing when the platform has none for the user.
  [[nodiscard]] virtual std::optional<std::filesystem::path> application_data() const = 0;
};

// A fixed folder; used by tests and tools.
class FixedDataFolder final : public DataFolder {
 public:
  explicit FixedDataFolder(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}
  [[nodiscard]] std::optional<std::filesystem::path> application_data() const override { return folder_; }

 private:
  std::optional<std::filesystem::path> folder_;
};

// The platform's own rule for the current user.
std::unique_ptr<DataFolder> make_user_data_folder();

}  // namespace quenby::platform
