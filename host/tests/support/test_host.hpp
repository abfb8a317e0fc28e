#pragma once
// A host for tests: a private temporary data folder, an in-memory credential store and a
// command table over them.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/data_folder.hpp"
#include "platform/memory/memory_credential_store.hpp"
#include "run/command_table.hpp"

namespace quenby::testing {

// A fresh folder under the system temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct TestHost {
  TestHost();
  TempDir temp;
  platform::FixedDataFolder data_folder;
  platform::MemoryCredentialStore credentials;
  HostServices services;
  std::unique_ptr<CommandTable> table;

  [[nodiscard]] std::filesystem::path vault_dir() const { return temp.path() / "app" / "vault"; }
  CommandReply run(const std::string& name, const nlohmann::json& args) const {
    return table->run(name, args);
  }
};

}  // namespace quenby::testing
