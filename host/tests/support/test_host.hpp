#pragma once
// A host for tests: a private temporary data folder, an in-memory credential store, an approval
// map, provider endpoints that reach nothing until a test points them at its fake servers, a
// recording link opener, and a command table over them.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ai/approval_tokens.hpp"
#include "ai/provider_endpoints.hpp"
#include "platform/data_folder.hpp"
#include "platform/memory/memory_credential_store.hpp"
#include "platform/url_opener.hpp"
#include "run/command_table.hpp"

namespace quenby::testing {

// Keeps every address it is asked to open instead of starting a program.
class RecordingUrlOpener final : public platform::UrlOpener {
 public:
  bool open(const std::string& url) override;
  void set_fails(bool fails);
  [[nodiscard]] std::vector<std::string> opened() const;

 private:
  mutable std::mutex mutex_;
  bool fails_ = false;
  std::vector<std::string> opened_;
};

// Every endpoint on a loopback port nothing listens on, with short timeouts.
ai::ProviderEndpoints unreachable_endpoints();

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
  ai::AiApprovalTokens approvals;
  ai::ProviderEndpoints endpoints = unreachable_endpoints();
  RecordingUrlOpener url_opener;
  HostServices services;
  std::unique_ptr<CommandTable> table;

  [[nodiscard]] std::filesystem::path vault_dir() const { return temp.path() / "app" / "vault"; }
  CommandReply run(const std::string& name, const nlohmann::json& args) const {
    return table->run(name, args);
  }
};

}  // namespace quenby::testing
