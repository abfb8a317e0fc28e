#pragma once
// Where AI requests go and how long each may take. The program only ever uses the published
// table below; tests build their own table pointing at fake servers on the loopback address.

#include <chrono>
#include <functional>
#include <string>

#include "platform/local_service_owner.hpp"

namespace quenby::ai {

struct ProviderEndpoints {
  // Base URLs (scheme, host and optional port, no trailing slash); the request paths are fixed.
  std::string openai;
  std::string anthropic;
  std::string google;
  std::string groq;
  std::string deepinfra;
  std::string mistral;
  std::string openrouter;
  std::string together;
  std::string ollama;

  std::chrono::milliseconds provider_timeout{std::chrono::seconds(60)};
  std::chrono::milliseconds ollama_check_timeout{std::chrono::seconds(3)};
  std::chrono::milliseconds ollama_pull_timeout{std::chrono::seconds(1800)};

  // A PEM file of trusted certificate authorities instead of the system's; empty for the system's.
  std::string ca_bundle_path;

  // Who runs the local model service the host is connected to; asked before journal text goes
  // out to it.
  std::function<platform::ServiceOwner(const platform::ConnectionEnds&)> local_service_owner =
      platform::local_service_owner;
};

// The vendors' published API hosts over HTTPS and the local model service on 127.0.0.1:11434.
ProviderEndpoints published_provider_endpoints();

}  // namespace quenby::ai
