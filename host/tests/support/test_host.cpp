/*
 * Gives unit tests a private temporary folder, a URL opener that records URLs instead of opening
 * them, and provider endpoints that all point at a refused loopback port. `TestHost` wires these
 * into the service set that its `CommandTable` is built from, handing out pointers to its own
 * members. Its `data_folder` is built from `temp.path()`, which relies on `temp` being constructed
 * first.
 */
#include "support/test_host.hpp"

#include <cstdlib>
#include <stdexcept>

namespace quenby::testing {

TempDir::TempDir() {
  // `mkdtemp` replaces the XXXXXX in place, so `pattern` then holds the created folder's path.
  std::string pattern = (std::filesystem::temp_directory_path() / "quenby-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner permissions are restored first, so a test that locked the folder does not stop the
  // removal; errors go to `ec`, so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

bool RecordingUrlOpener::open(const std::string& url) {
  const std::lock_guard lock(mutex_);
  // While failing, nothing is recorded.
  if (fails_) return false;
  opened_.push_back(url);
  return true;
}

void RecordingUrlOpener::set_fails(bool fails) {
  const std::lock_guard lock(mutex_);
  fails_ = fails;
}

std::vector<std::string> RecordingUrlOpener::opened() const {
  const std::lock_guard lock(mutex_);
  // A copy is returned under the lock, so callers can read it while other threads keep opening.
  return opened_;
}

ai::ProviderEndpoints unreachable_endpoints() {
  // Port 1 on the loopback address: connections are refused at once, nothing leaves the machine.
  const std::string nowhere = "http://127.0.0.1:1";
  ai::ProviderEndpoints endpoints;
  for (std::string* base : {&endpoints.openai, &endpoints.anthropic, &endpoints.google, &endpoints.groq,
                            &endpoints.deepinfra, &endpoints.mistral, &endpoints.openrouter,
                            &endpoints.together, &endpoints.ollama}) {
    *base = nowhere;
  }
  // Short limits, so a test that does reach a provider call ends quickly.
  endpoints.provider_timeout = std::chrono::seconds(5);
  endpoints.ollama_check_timeout = std::chrono::seconds(5);
  endpoints.ollama_pull_timeout = std::chrono::seconds(5);
  return endpoints;
}

TestHost::TestHost() : data_folder(temp.path() / "app") {
  services.data_folder = &data_folder;
  services.credentials = &credentials;
  services.approvals = &approvals;
  services.endpoints = &endpoints;
  services.url_opener = &url_opener;
  // The table is built last, once every service pointer is set.
  table = std::make_unique<CommandTable>(services);
}

}  // namespace quenby::testing
