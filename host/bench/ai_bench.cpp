// How long the local model check takes when the service is stopped or silent (it must give its
// answer within about three seconds), and the cost of approval tokens and link parsing.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ai/approval_tokens.hpp"
#include "ai/local_models.hpp"
#include "external/url_parser.hpp"

namespace {

// A loopback port that accepts connections (the kernel does) but never answers.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

void check_against(benchmark::State& state, const std::string& base) {
  auto endpoints = quenby::ai::published_provider_endpoints();  // the shipped 3-second timeout
  endpoints.ollama = base;
  for (auto _ : state) {
    auto status = quenby::ai::check_ollama(endpoints);
    if (!status || status->reachable) state.SkipWithError("the check saw a service");
    benchmark::DoNotOptimize(status);
  }
}

void BM_CheckOllamaStopped(benchmark::State& state) { check_against(state, "http://127.0.0.1:1"); }
BENCHMARK(BM_CheckOllamaStopped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckOllamaSilent(benchmark::State& state) {
  const SilentListener silent;
  check_against(state, silent.url());
}
BENCHMARK(BM_CheckOllamaSilent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ApprovalTokenRoundTrip(benchmark::State& state) {
  quenby::ai::AiApprovalTokens tokens;
  for (auto _ : state) {
    auto token = tokens.create_approval_token("request");
    benchmark::DoNotOptimize(tokens.consume_approval_token("request", *token));
  }
}
BENCHMARK(BM_ApprovalTokenRoundTrip);

void BM_ParseWebLink(benchmark::State& state) {
  for (auto _ : state) {
    auto url =
        quenby::external::parse_url("HTTPS://User@M\u00FCnchen.example:443/a/./b/../c d?q=1#top");
    benchmark::DoNotOptimize(url);
  }
}
BENCHMARK(BM_ParseWebLink);

}  // namespace

BENCHMARK_MAIN();
