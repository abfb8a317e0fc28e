#pragma once
// The serve mode's routes: the embedded interface files, and `POST /ipc/<command>` running the
// command table. Only requests addressed to this server's own loopback origin are answered,
// and commands need the launch token, so other local pages and programs cannot use them.

#include <cstdint>
#include <optional>
#include <string>

#include "run/command_dispatcher.hpp"
#include "run/embedded/interface_pages.hpp"
#include "run/serve/http_server.hpp"

namespace quenby::serve {

inline constexpr std::string_view kTokenHeader = "x-quenby-token";
inline constexpr std::string_view kBridgeScriptPath = "/quenby-serve/bridge.js";

class ServeRouter {
 public:
  ServeRouter(const embedded::InterfacePages& pages, CommandDispatcher& dispatcher,
              std::string token, std::uint16_t port);

  // Judges a request on its head alone (Host, Origin, method and, for commands, the launch
  // token), before any of its body is read; allows a body only to an authorised command, and
  // marks its connection as one that showed the token.
  [[nodiscard]] std::optional<HttpResponse> check_head(const HttpRequest& head,
                                                       HeadAllowance& allowance) const;
  // Answers a request whose head passed `check_head`.
  [[nodiscard]] HttpResponse handle(const HttpRequest& request) const;
  // Both, as the server takes them.
  [[nodiscard]] HttpHandler handler() const;

  // The largest command body: a whole journal with its pictures is one value.
  static constexpr std::size_t kMaxCommandBodyBytes = 256 * 1024 * 1024;
  // The answer when the bodies already in flight leave no room for another.
  static constexpr std::string_view kBusySentence =
      "Quenby is still taking in other large changes. Try again in a moment.";

 private:
  [[nodiscard]] HttpResponse run_command(const HttpRequest& request, std::string_view name) const;
  [[nodiscard]] HttpResponse with_policy(HttpResponse response) const;

  const embedded::InterfacePages& pages_;
  CommandDispatcher& dispatcher_;
  std::string token_;
  std::string host_;    // "127.0.0.1:PORT"
  std::string origin_;  // "http://127.0.0.1:PORT"
};

// The script the served entry page loads first: it publishes the same internals object as the
// window does, calling commands over HTTP with the token from the page address's fragment.
std::string serve_bridge_script();

}  // namespace quenby::serve
