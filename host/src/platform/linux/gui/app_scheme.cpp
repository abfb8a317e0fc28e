/*
 * Serves the app's embedded files to the web view under its own URI scheme. register_app_scheme
 * hooks on_request into the web context and marks the scheme secure and CORS-enabled. Each
 * request's URI is checked for the app host with no port, its path goes to the caller's resource
 * function, and answer turns the returned status, headers and body into the web view's response.
 */
#include "platform/linux/gui/app_scheme.hpp"

#include <libsoup/soup.h>

#include <string>

namespace quenby::platform::gtk {
namespace {

constexpr std::string_view kAppHost = "localhost";

// Only 200 and 404 get their own phrase; any other status, such as 500, is sent as "Error".
const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    default:
      return "Error";
  }
}

void answer(WebKitURISchemeRequest* request, const WebResource& resource) {
  GBytes* bytes = g_bytes_new_static(resource.body.data(), resource.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(resource.body.size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(resource.status),
                                        reason(resource.status));

  // Once a header set is given, the web view takes the content type from it, so it goes in
  // there too, next to the content-security policy.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // When several headers are named Content-Type in any letter case, the last one sets the content
  // type, since each match overwrites the one before.
  for (const auto& [name, value] : resource.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* resources = static_cast<const std::function<WebResource(std::string_view)>*>(data);
  // Only quenby://localhost/... is the app; any other host of the scheme finds nothing.
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  const bool ours = uri != nullptr && g_uri_get_host(uri) != nullptr &&
                    g_uri_get_host(uri) == kAppHost && g_uri_get_port(uri) == -1;
  std::string path = uri != nullptr ? g_uri_get_path(uri) : "";
  if (uri != nullptr) g_uri_unref(uri);
  if (!ours) path.clear();  // answers "not found"
  answer(request, (*resources)(path));
}

}  // namespace

void register_app_scheme(WebKitWebContext* context,
                         const std::function<WebResource(std::string_view)>* resources) {
  // No destroy function is given, so the scheme never frees resources; the const_cast only fits
  // the pointer into the untyped callback data, and on_request casts it back to const.
  webkit_web_context_register_uri_scheme(context, kAppScheme, on_request,
                                         const_cast<void*>(static_cast<const void*>(resources)),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace quenby::platform::gtk
