#pragma once
// A certificate authority made fresh for each test run, and a server certificate it signed for
// 127.0.0.1 and localhost. Nothing is read from outside the test.

#include <openssl/ssl.h>

#include <filesystem>
#include <memory>

#include "support/test_host.hpp"

namespace quenby::testing {

class TestTls {
 public:
  TestTls();
  ~TestTls();
  TestTls(const TestTls&) = delete;
  TestTls& operator=(const TestTls&) = delete;

  // A PEM file holding only the test authority's certificate.
  [[nodiscard]] const std::filesystem::path& ca_bundle() const { return ca_bundle_; }
  // A server context presenting the signed certificate.
  [[nodiscard]] SSL_CTX* server_context() const { return context_; }

 private:
  TempDir dir_;
  std::filesystem::path ca_bundle_;
  SSL_CTX* context_ = nullptr;
};

}  // namespace quenby::testing
