/*
 * Builds the table of four AI commands and the bodies behind them. Each body reads its arguments,
 * checks that the host services it needs are present, and turns the domain result into JSON for
 * the interface. Token creation runs synchronously. The three network-bound commands run
 * asynchronously on network workers, and none declares an ordering.
 */
#include "ai/commands.hpp"

#include "ai/ai_request.hpp"
#include "ai/approval_tokens.hpp"
#include "ai/gateway.hpp"
#include "ai/local_models.hpp"
#include "core/command.hpp"

namespace quenby {
namespace {

Result<nlohmann::json> create_approval_token(const Arguments& args, const HostServices& services) {
  // The request id is read before the service check, so a missing argument is reported as an
  // argument error even when approvals are absent.
  const auto request_id = QUENBY_TRY(args.string("requestId"));
  if (services.approvals == nullptr) return fail("Quenby could not prepare this approval.");
  auto token = QUENBY_TRY(services.approvals->create_approval_token(request_id));
  return nlohmann::json(std::move(token));
}

Result<nlohmann::json> run_approved_ai_request(const Arguments& args,
                                               const HostServices& services) {
  // Decoding comes first, so a malformed request fails before its token is touched and the token
  // is not consumed.
  const auto request = QUENBY_TRY(ai::decode_approved_ai_request(args));
  if (services.approvals == nullptr) return fail("Quenby could not verify this approval.");
  // The token is used up here, before anything is sent, whatever the outcome.
  QUENBY_CHECK(services.approvals->consume_approval_token(request.id, request.approval_token));
  // This check comes after the token is consumed, so a host without endpoints or credentials still
  // spends the approval.
  if (services.endpoints == nullptr || services.credentials == nullptr) {
    return fail("Quenby could not prepare the provider request.");
  }
  auto text =
      QUENBY_TRY(ai::run_provider_request(request, *services.credentials, *services.endpoints));
  return nlohmann::json{{"text", std::move(text)}};
}

Result<nlohmann::json> check_ollama(const Arguments&, const HostServices& services) {
  if (services.endpoints == nullptr) return fail("Quenby could not prepare the Ollama check.");
  auto status = QUENBY_TRY(ai::check_ollama(*services.endpoints));
  return nlohmann::json{{"reachable", status.reachable},
                        {"models", std::move(status.models)},
                        {"message", std::move(status.message)}};
}

Result<nlohmann::json> pull_ollama_model(const Arguments& args, const HostServices& services) {
  const auto model = QUENBY_TRY(args.string("model"));
  if (services.endpoints == nullptr) return fail("Quenby could not prepare the model download.");
  auto pulled = QUENBY_TRY(ai::pull_ollama_model(model, *services.endpoints));
  return nlohmann::json{{"model", std::move(pulled.model)}, {"message", std::move(pulled.message)}};
}

}  // namespace

// Each fault_sentence repeats the sentence its own body returns when a needed service is missing.
std::vector<CommandDefinition> ai_commands() {
  std::vector<CommandDefinition> table;
  table.push_back({.name = "quenby_create_ai_approval_token",
                   .body = create_approval_token,
                   .synchronous = true,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not prepare this approval."});
  // Only token creation is synchronous; this command and the two below send network traffic and
  // take network workers.
  table.push_back({.name = "quenby_run_approved_ai_request",
                   .body = run_approved_ai_request,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not prepare the provider request.",
                   .workers = Workers::network});
  table.push_back({.name = "quenby_check_ollama",
                   .body = check_ollama,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not prepare the Ollama check.",
                   .workers = Workers::network});
  table.push_back({.name = "quenby_pull_ollama_model",
                   .body = pull_ollama_model,
                   .synchronous = false,
                   .ordered_by = {},
                   .fault_sentence = "Quenby could not prepare the model download.",
                   .workers = Workers::network});
  return table;
}

}  // namespace quenby
