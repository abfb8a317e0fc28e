/*
 * Fills a ProviderEndpoints with each vendor's published HTTPS API base and the local model
 * service on the loopback interface. Timeouts, CA bundle and owner lookup keep their defaults.
 */
#include "ai/provider_endpoints.hpp"

namespace quenby::ai {

ProviderEndpoints published_provider_endpoints() {
  ProviderEndpoints endpoints;
  endpoints.openai = "https://api.openai.com";
  endpoints.anthropic = "https://api.anthropic.com";
  endpoints.google = "https://generativelanguage.googleapis.com";
  endpoints.groq = "https://api.groq.com";
  endpoints.deepinfra = "https://api.deepinfra.com";
  endpoints.mistral = "https://api.mistral.ai";
  endpoints.openrouter = "https://openrouter.ai";
  endpoints.together = "https://api.together.xyz";
  endpoints.ollama = "http://127.0.0.1:11434";
  return endpoints;
}

}  // namespace quenby::ai
