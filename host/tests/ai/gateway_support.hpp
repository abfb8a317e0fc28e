#pragma once
// Shared pieces of the gateway tests: a test host whose endpoints all point at one fake server,
// a planted API key, and builders for request arguments.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fake_server.hpp"
#include "support/test_host.hpp"

namespace quenby::testing {

// Recognisable, so any leak of it into a sentence or output is easy to find.
inline constexpr const char* kPlantedKey = "sk-PLANTED-4c1d9e-quenby-test-key";
inline constexpr const char* kProfileId = "cloud-1";

void point_endpoints_at(ai::ProviderEndpoints& endpoints, const std::string& base);

nlohmann::json cloud_profile(const std::string& vendor);
nlohmann::json local_profile();
nlohmann::json audit_record();

class GatewayTest : public ::testing::Test {
 protected:
  GatewayTest();

  // A full request argument carrying a fresh token for `id`.
  nlohmann::json approved_request(const nlohmann::json& provider, const std::string& id = "req-1");
  // Asks for a token, then runs the request, as the interface does.
  CommandReply send(const nlohmann::json& provider);

  TestHost host;
  FakeServer server;
};

}  // namespace quenby::testing
