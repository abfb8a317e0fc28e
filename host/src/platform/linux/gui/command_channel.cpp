#include "platform/linux/gui/command_channel.hpp"

#include <openssl/crypto.h>

#include "core/base64.hpp"
#include "core/random.hpp"
#include "platform/linux/gui/main_thread.hpp"

namespace quenby::platform::gtk {
namespace {

using Json = nlohmann::json;

// The answer travels as JSON text; the injected script turns it into a resolved value or a
// rejection whose reason is the host's sentence, as in the serve mode.
std::string answer_text(const CommandReply& reply) {
  Json answer = Json::object();
  if (reply.status == ReplyStatus::ok) {
    answer["ok"] = true;
    answer["value"] = reply.value;
  } else {
    answer["ok"] = false;
    answer["error"] = reply.message;
  }
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void send_answer(WebKitScriptMessageReply* reply, JSCContext* context, const CommandReply& answer) {
  const std::string text = answer_text(answer);
  JSCValue* value = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

void refuse(WebKitScriptMessageReply* reply, JSCContext* context, std::string message) {
  send_answer(reply, context, CommandReply{.status = ReplyStatus::bad_arguments, .value = nullptr,
                                           .message = std::move(message)});
}

}  // namespace

CommandChannel::CommandChannel(std::string origin, CommandHandler handler)
    : origin_(std::move(origin)), handler_(std::move(handler)) {
  if (auto bytes = random_bytes(32)) key_ = base64::encode_url_unpadded(*bytes);
}

bool CommandChannel::install(WebKitUserContentManager* manager, WebKitWebView* view) {
  if (key_.empty()) return false;
  view_ = view;
  g_signal_connect(manager, "script-message-with-reply-received::quenby", G_CALLBACK(on_message), this);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(manager, kMessageHandlerName,
                                                                              nullptr)) {
    return false;
  }
  const std::string pattern = origin_ + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      injected_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  return true;
}

gboolean CommandChannel::on_message(WebKitUserContentManager* /*manager*/, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer self) {
  return static_cast<CommandChannel*>(self)->handle(value, reply);
}

gboolean CommandChannel::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  JSCContext* context = jsc_value_get_context(value);
  // Only the app's own page may call commands.
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  const std::string prefix = origin_ + "/";
  if (uri == nullptr || std::string_view(uri).substr(0, prefix.size()) != prefix || !jsc_value_is_string(value)) {
    refuse(reply, context, "Commands are only available to Quenby's own page.");
    return TRUE;
  }
  char* raw = jsc_value_to_string(value);
  const Json message = Json::parse(raw, nullptr, false);
  g_free(raw);
  const bool well_formed = message.is_object() && message.contains("key") && message["key"].is_string() &&
                           message.contains("command") && message["command"].is_string();
  const std::string key = well_formed ? message["key"].get<std::string>() : std::string();
  if (!well_formed || key.size() != key_.size() || CRYPTO_memcmp(key.data(), key_.data(), key_.size()) != 0) {
    refuse(reply, context, "Commands are only available to Quenby's own page.");
    return TRUE;
  }
  Json args = message.contains("args") ? message["args"] : Json::object();
  if (args.is_null()) args = Json::object();
  if (!args.is_object()) {
    refuse(reply, context, "The command arguments must be a JSON object.");
    return TRUE;
  }

  webkit_script_message_reply_ref(reply);
  g_object_ref(context);
  handler_(message["command"].get<std::string>(), std::move(args), [reply, context](CommandReply answer) {
    // Commands answer on worker threads; the web view is only touched on the main thread.
    post_to_main_thread([reply, context, answer = std::move(answer)] {
      send_answer(reply, context, answer);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  });
  return TRUE;
}

std::string CommandChannel::injected_script() const {
  // Everything the object needs is captured before any page script runs, so later changes to
  // globals cannot reroute it; the key never leaves this closure.
  return R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.quenby;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const key = ')JS" + key_ + R"JS(';
  const invoke = async (command, args) => {
    const text = await post(stringify({ key, command: String(command), args: args === undefined ? {} : args }));
    const answer = parse(text);
    if (answer.ok) return answer.value === undefined ? null : answer.value;
    throw answer.error;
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

}  // namespace quenby::platform::gtk
