#include "support/test_host.hpp"

#include <cstdlib>
#include <stdexcept>

namespace quenby::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quenby-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

TestHost::TestHost() : data_folder(temp.path() / "app") {
  services.data_folder = &data_folder;
  services.credentials = &credentials;
  table = std::make_unique<CommandTable>(services);
}

}  // namespace quenby::testing
