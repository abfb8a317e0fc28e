#include "run/serve/serve_mode.hpp"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/base64.hpp"
#include "core/random.hpp"
#include "run/serve/http_server.hpp"
#include "run/serve/serve_router.hpp"

namespace quenby::serve {
namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void block_stop_signals() {
  const sigset_t set = stop_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

embedded::PageOptions serve_page_options() {
  return {.extra_script_path = std::string(kBridgeScriptPath),
          .extra_script = serve_bridge_script()};
}

Result<void> serve_until_stopped(const embedded::InterfacePages& pages,
                                 CommandDispatcher& dispatcher, std::uint16_t port) {
  const auto bytes = random_bytes(32);
  if (!bytes) return fail("Quenby could not make a launch token.");
  const std::string token = base64::encode_url_unpadded(*bytes);

  auto server = QUENBY_TRY(HttpServer::bind_loopback(port));
  const ServeRouter router(pages, dispatcher, token, server->port());
  server->start(router.handler());

  std::printf("QUENBY_SERVE_URL=http://127.0.0.1:%u/desktop.html#token=%s\n",
              static_cast<unsigned>(server->port()), token.c_str());
  std::fflush(stdout);

  const sigset_t set = stop_signals();
  int received = 0;
  while (sigwait(&set, &received) != 0) {
  }
  // Commands still running are abandoned, as when the window closes: every vault and key-store
  // change is complete or not made at all, and the page keeps unconfirmed writes in its shadow.
  // Exiting here does not wait for a slow provider request to time out.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace quenby::serve
