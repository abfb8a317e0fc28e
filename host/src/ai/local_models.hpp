#pragma once
// The local model service: is it running, which models does it have, and downloading one.

#include <string>
#include <vector>

#include "ai/provider_endpoints.hpp"
#include "core/result.hpp"

namespace quenby::ai {

struct OllamaStatus {
  bool reachable = false;
  std::vector<std::string> models;  // ascending byte order, duplicates kept
  std::string message;
};

struct PulledModel {
  std::string model;  // the name as sent, trimmed
  std::string message;
};

// Every answer of the service (or its silence) is a status; fails only without an HTTP client.
Result<OllamaStatus> check_ollama(const ProviderEndpoints& endpoints);
Result<PulledModel> pull_ollama_model(std::string_view model, const ProviderEndpoints& endpoints);

}  // namespace quenby::ai
