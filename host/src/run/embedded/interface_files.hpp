#pragma once
// The interface files built into the program, looked up by their path under the app's origin.

#include <initializer_list>
#include <string_view>
#include <vector>

namespace quenby::embedded {

struct InterfaceFile {
  std::string_view path;  // relative, without a leading slash: "desktop.html", "assets/app.js"
  std::string_view bytes;
};

class InterfaceFiles {
 public:
  InterfaceFiles(std::initializer_list<InterfaceFile> files) : files_(files) {}
  explicit InterfaceFiles(std::vector<InterfaceFile> files) : files_(std::move(files)) {}

  [[nodiscard]] const InterfaceFile* find(std::string_view path) const {
    for (const auto& file : files_) {
      if (file.path == path) return &file;
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<InterfaceFile>& files() const { return files_; }

 private:
  std::vector<InterfaceFile> files_;
};

// The files of the interface build this program was made with (generated at build time).
const InterfaceFiles& embedded_interface_files();

}  // namespace quenby::embedded
