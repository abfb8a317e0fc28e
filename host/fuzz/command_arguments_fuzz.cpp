// Any argument object, for every command: decoding refuses or accepts without crashing, and
// every failure is a sentence or an argument error, never an empty message.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "ai/approval_tokens.hpp"
#include "ai/provider_endpoints.hpp"
#include "platform/data_folder.hpp"
#include "platform/memory/memory_credential_store.hpp"
#include "platform/url_opener.hpp"
#include "run/command_table.hpp"

namespace {

class NoOpener final : public quenby::platform::UrlOpener {
 public:
  bool open(const std::string& /*url*/) override { return true; }
};

struct Host {
  quenby::platform::FixedDataFolder folder{std::filesystem::temp_directory_path() / "quenby-fuzz-args"};
  quenby::platform::MemoryCredentialStore store;
  quenby::ai::AiApprovalTokens approvals;
  quenby::ai::ProviderEndpoints endpoints;
  NoOpener opener;
  std::unique_ptr<quenby::CommandTable> table;

  Host() {
    // Nothing listens on port 1 of the loopback address: network commands fail at once.
    for (std::string* base : {&endpoints.openai, &endpoints.anthropic, &endpoints.google, &endpoints.groq,
                              &endpoints.deepinfra, &endpoints.mistral, &endpoints.openrouter,
                              &endpoints.together, &endpoints.ollama}) {
      *base = "http://127.0.0.1:1";
    }
    endpoints.provider_timeout = std::chrono::seconds(1);
    endpoints.ollama_check_timeout = std::chrono::seconds(1);
    endpoints.ollama_pull_timeout = std::chrono::seconds(1);
    quenby::HostServices services;
    services.data_folder = &folder;
    services.credentials = &store;
    services.approvals = &approvals;
    services.endpoints = &endpoints;
    services.url_opener = &opener;
    table = std::make_unique<quenby::CommandTable>(services);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Host host;
  if (size == 0) return 0;
  // The first byte picks the command; the rest is the argument object's JSON text.
  const auto& commands = host.table->commands();
  const auto& definition = commands[data[0] % commands.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto args = nlohmann::json::parse(text, nullptr, false);
  if (args.is_discarded()) return 0;
  const auto reply = host.table->run(definition.name, args);
  if (reply.status != quenby::ReplyStatus::ok && reply.message.empty()) std::abort();
  return 0;
}
