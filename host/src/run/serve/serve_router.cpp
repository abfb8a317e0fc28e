/*
 * Answers the serve mode's HTTP requests in two stages that the server calls through `handler()`.
 * First, `check_head` vets the Host, the Origin, the method and, for `/ipc/` paths, the launch
 * token, all before any body is read. Then `handle` serves either an embedded page or a command:
 * the JSON body becomes an argument object, the dispatcher runs it, and this thread waits for the
 * reply, whose status picks the HTTP code. Refusals and command answers carry the pages'
 * Content-Security-Policy.
 */
#include "run/serve/serve_router.hpp"

#include <openssl/crypto.h>

#include <future>

#include "run/serve/json_text.hpp"

namespace quenby::serve {
namespace {

using Json = nlohmann::json;

// The body is the JSON text of `value`, so a plain sentence goes out as a quoted JSON string,
// which the bridge script then throws as the error.
HttpResponse json_response(int status, const Json& value) {
  return {.status = status,
          .headers = {{"Content-Type", "application/json; charset=utf-8"},
                      {"Cache-Control", "no-store"}},
          .body = json_text(value)};
}

// A refusal's body is only the status's reason phrase and a newline, never anything taken from the
// request.
HttpResponse refused(int status) {
  return {.status = status,
          .headers = {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}},
          .body = std::string(reason_phrase(status)) + "\n"};
}

constexpr std::string_view kIpc = "/ipc/";

// CRYPTO_memcmp takes the same time wherever the bytes differ; the size check comes first because
// it needs equal lengths.
bool same_secret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

ServeRouter::ServeRouter(const embedded::InterfacePages& pages, CommandDispatcher& dispatcher,
                         std::string token, std::uint16_t port)
    : pages_(pages),
      dispatcher_(dispatcher),
      token_(std::move(token)),
      host_("127.0.0.1:" + std::to_string(port)),
      origin_("http://" + host_) {}

HttpResponse ServeRouter::with_policy(HttpResponse response) const {
  response.headers.emplace_back("Content-Security-Policy", pages_.content_security_policy());
  return response;
}

std::optional<HttpResponse> ServeRouter::check_head(const HttpRequest& head,
                                                    HeadAllowance& allowance) const {
  // Reset first, so a refused request or a page request keeps the default allowance and is never
  // marked as having shown the token.
  allowance = HeadAllowance{};
  // A page on another origin, or one reached through another host name (DNS rebinding), gets
  // nothing from here.
  const auto host = head.single_header("host");
  // The match is exact: with port 8080, 'localhost:8080' is refused just like any other host name.
  if (!host || *host != host_) return with_policy(refused(403));
  // A request with no Origin at all, such as a typed address or a command-line tool, passes on
  // Host alone.
  if (head.header_count("origin") > 0) {
    const auto origin = head.single_header("origin");
    if (!origin || *origin != origin_) return with_policy(refused(403));
  }
  const std::string_view target = head.target;
  // The query is cut off before matching, so '/ipc/x?y=1' still routes as a command.
  const std::string_view path = target.substr(0, target.find('?'));
  if (path.starts_with(kIpc)) {
    if (head.method != "POST") {
      HttpResponse response = refused(405);
      response.headers.emplace_back("Allow", "POST");
      return with_policy(std::move(response));
    }
    const auto token = head.single_header(kTokenHeader);
    if (!token || !same_secret(*token, token_)) return with_policy(refused(403));
    allowance.body_limit = kMaxCommandBodyBytes;
    allowance.trusted = true;
    return std::nullopt;
  }
  if (head.method != "GET" && head.method != "HEAD") {
    HttpResponse response = refused(405);
    response.headers.emplace_back("Allow", "GET, HEAD");
    return with_policy(std::move(response));
  }
  return std::nullopt;
}

HttpResponse ServeRouter::handle(const HttpRequest& request) const {
  HeadAllowance allowance;
  if (auto refusal = check_head(request, allowance)) return std::move(*refusal);
  if (request.body.size() > allowance.body_limit) return with_policy(refused(413));

  const std::string_view target = request.target;
  const std::string_view path = target.substr(0, target.find('?'));
  if (path.starts_with(kIpc)) {
    // The rest of the path is percent-decoded into the command name, since the bridge encodes it
    // with encodeURIComponent; a name that will not decode is answered like an unknown command.
    const auto name = embedded::decode_url_path(path.substr(kIpc.size()));
    if (!name) return with_policy(json_response(404, "Command not found."));
    return with_policy(run_command(request, *name));
  }
  const embedded::PageResponse page = pages_.respond(target);
  HttpResponse response{
      .status = page.status, .headers = page.headers, .body = std::string(page.body)};
  return response;
}

HttpHandler ServeRouter::handler() const {
  // Each lambda captures this, so the router must outlive the server's use of them;
  // serve_until_stopped keeps it alive until the process ends.
  return {.check_head = [this](const HttpRequest& head,
                               HeadAllowance& allowance) { return check_head(head, allowance); },
          .handle = [this](const HttpRequest& request) { return handle(request); },
          .over_budget = [this] { return with_policy(json_response(413, std::string(kBusySentence))); }};
}

HttpResponse ServeRouter::run_command(const HttpRequest& request, std::string_view name) const {
  // An empty body means no arguments, which is an empty object.
  Json args = Json::object();
  if (!request.body.empty()) {
    // Parsing with exceptions off yields a discarded value instead of throwing on bad JSON.
    args = Json::parse(request.body, nullptr, false);
    if (args.is_discarded()) return json_response(400, "The command arguments are not valid JSON.");
    if (!args.is_object())
      return json_response(400, "The command arguments must be a JSON object.");
  }
  // The promise is shared with the reply callback, which may run on another thread; this thread
  // blocks on the future until the dispatcher answers.
  auto promise = std::make_shared<std::promise<CommandReply>>();
  auto answer = promise->get_future();
  dispatcher_.dispatch(std::string(name), std::move(args),
                       [promise](CommandReply reply) { promise->set_value(std::move(reply)); });
  const CommandReply reply = answer.get();
  switch (reply.status) {
    case ReplyStatus::ok:
      return json_response(200, reply.value);
    case ReplyStatus::failed:
      return json_response(422, reply.message);
    case ReplyStatus::bad_arguments:
      return json_response(400, reply.message);
    case ReplyStatus::unknown_command:
      return json_response(404, reply.message);
  }
  // Reached only for a status outside the four cases above.
  return json_response(500, "Quenby could not answer that command.");
}

// The bridge defines __QUENBY_INTERNALS__ as a frozen, non-writable, non-configurable property, so
// later page script cannot replace `invoke`. A failed fetch or a non-2xx answer is thrown as a
// string: the sentence from the JSON body when the body is one.
std::string serve_bridge_script() {
  return R"JS((() => {
  'use strict';
  // The launch token travels in the page address's fragment, which is never sent to a server.
  // The tab keeps it for a reload of a later address (the router drops the fragment).
  const match = /(?:^#|&)token=([^&]*)/.exec(window.location.hash);
  let token = match ? decodeURIComponent(match[1]) : '';
  try {
    if (token) window.sessionStorage.setItem('quenby.serveToken', token);
    else token = window.sessionStorage.getItem('quenby.serveToken') || '';
  } catch {
    // No session storage: a reload then needs the address with its fragment.
  }
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const request = window.fetch.bind(window);
  const invoke = async (command, args) => {
    let response;
    let text;
    try {
      response = await request('/ipc/' + encodeURIComponent(String(command)), {
        method: 'POST',
        cache: 'no-store',
        headers: { 'Content-Type': 'application/json', 'X-Quenby-Token': token },
        body: stringify(args === undefined || args === null ? {} : args),
      });
      text = await response.text();
    } catch (error) {
      throw error instanceof Error ? error.message : String(error);
    }
    let value;
    try {
      value = text === '' ? null : parse(text);
    } catch {
      value = text;
    }
    if (response.ok) return value;
    throw typeof value === 'string' ? value : String(text);
  };
  Object.defineProperty(window, '__QUENBY_INTERNALS__', {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
)JS";
}

}  // namespace quenby::serve
