#include "platform/linux/gui/command_channel.hpp"

#include <malloc.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "core/base64.hpp"
#include "core/faults.hpp"
#include "core/random.hpp"
#include "core/utf8.hpp"
#include "platform/linux/gui/main_thread.hpp"
#include "platform/memory_return.hpp"

namespace quenby::platform::gtk {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kLargeAnswer = 1 << 20;

// A text as the page's string, made straight from its UTF-8 bytes.
JSCValue* page_text(JSCContext* context, std::string_view text) {
  GBytes* bytes = g_bytes_new_static(text.data(), text.size());
  JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  return value;
}

// Defines `item` as an own data property of `object`, as JSON.parse would make it (a key such as
// "__proto__" stays an ordinary property), and lets go of `item`.
void define_member(JSCValue* object, const std::string& key, JSCValue* item) {
  jsc_value_object_define_property_data(
      object, key.c_str(),
      static_cast<JSCValuePropertyFlags>(JSC_VALUE_PROPERTY_CONFIGURABLE |
                                         JSC_VALUE_PROPERTY_ENUMERABLE |
                                         JSC_VALUE_PROPERTY_WRITABLE),
      item);
  g_object_unref(item);
}

// Builds the page's value directly from the host's JSON: no JSON text is written here and
// parsed again in the page, which matters for the start-up read of every stored value.
JSCValue* to_page_value(JSCContext* context, const Json& json) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return jsc_value_new_boolean(context, json.get<bool>() ? TRUE : FALSE);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return jsc_value_new_number(context, json.get<double>());
    case Json::value_t::string:
      return page_text(context, json.get_ref<const std::string&>());
    case Json::value_t::array: {
      JSCValue* array = jsc_value_new_array(context, G_TYPE_NONE);
      guint index = 0;
      for (const auto& element : json) {
        JSCValue* item = to_page_value(context, element);
        jsc_value_object_set_property_at_index(array, index++, item);
        g_object_unref(item);
      }
      return array;
    }
    case Json::value_t::object: {
      JSCValue* object = jsc_value_new_object(context, nullptr, nullptr);
      for (const auto& [key, member] : json.items()) {
        define_member(object, key, to_page_value(context, member));
      }
      return object;
    }
    default:
      return jsc_value_new_null(context);
  }
}

// A long text with characters beyond ASCII goes to the page in pieces: the engine would keep
// all of it at two bytes a character (and copy it at that size several times on the way), while
// the long ASCII runs that make up most of a journal stay at one byte each. The page joins them.
constexpr std::size_t kPiecedText = 64 << 10;
constexpr std::size_t kPieceRun = 1 << 10;

bool worth_piecing(const Json& json) {
  if (!json.is_string()) return false;
  const auto& text = json.get_ref<const std::string&>();
  return text.size() >= kPiecedText && !is_ascii(text);
}

// Only a text, or an object of texts and nulls, can come in pieces: in those shapes the page can
// tell a list of pieces from any other value.
bool pieceable_shape(const Json& json) {
  if (json.is_string()) return true;
  if (!json.is_object()) return false;
  return std::all_of(json.begin(), json.end(),
                     [](const Json& member) { return member.is_string() || member.is_null(); });
}

JSCValue* to_pieces(JSCContext* context, const std::string& text) {
  JSCValue* array = jsc_value_new_array(context, G_TYPE_NONE);
  guint index = 0;
  for (const auto piece : ascii_run_pieces(text, kPieceRun)) {
    JSCValue* item = page_text(context, piece);
    jsc_value_object_set_property_at_index(array, index++, item);
    g_object_unref(item);
  }
  return array;
}

// The page's value with every text worth it in pieces; `pieced` tells whether any was. Each text
// is looked at once.
JSCValue* to_page_value_in_pieces(JSCContext* context, const Json& json, bool& pieced) {
  const auto value_of = [&](const Json& member) {
    if (!worth_piecing(member)) return to_page_value(context, member);
    pieced = true;
    return to_pieces(context, member.get_ref<const std::string&>());
  };
  if (json.is_string()) return value_of(json);
  JSCValue* object = jsc_value_new_object(context, nullptr, nullptr);
  for (const auto& [key, member] : json.items()) define_member(object, key, value_of(member));
  return object;
}

// The answer is `{ok: true, value}` or `{ok: false, error}`; the injected script turns it into a
// resolved value or a rejection whose reason is the host's sentence, as in the serve mode. An
// answer whose long texts come in pieces carries `pieces: true`.
JSCValue* answer_value(JSCContext* context, const CommandReply& reply) {
  const bool ok = reply.status == ReplyStatus::ok;
  bool pieces = false;
  JSCValue* answer = jsc_value_new_object(context, nullptr, nullptr);
  JSCValue* flag = jsc_value_new_boolean(context, ok ? TRUE : FALSE);
  JSCValue* payload = !ok ? to_page_value(context, Json(reply.message))
                      : pieceable_shape(reply.value)
                          ? to_page_value_in_pieces(context, reply.value, pieces)
                          : to_page_value(context, reply.value);
  jsc_value_object_set_property(answer, "ok", flag);
  jsc_value_object_set_property(answer, ok ? "value" : "error", payload);
  if (pieces) {
    JSCValue* marker = jsc_value_new_boolean(context, TRUE);
    jsc_value_object_set_property(answer, "pieces", marker);
    g_object_unref(marker);
  }
  g_object_unref(flag);
  g_object_unref(payload);
  return answer;
}

// Whether a value is big enough that freeing it leaves megabytes in the worker's heap arena.
bool is_large(const Json& json) {
  std::size_t total = 0;
  if (json.is_string()) return json.get_ref<const std::string&>().size() >= kLargeAnswer;
  if (!json.is_object() && !json.is_array()) return false;
  for (const auto& element : json) {
    if (element.is_string()) total += element.get_ref<const std::string&>().size();
    if (total >= kLargeAnswer) return true;
  }
  return false;
}

void send_answer(WebKitScriptMessageReply* reply, JSCContext* context, const CommandReply& answer) {
  JSCValue* value = answer_value(context, answer);
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

void refuse(WebKitScriptMessageReply* reply, JSCContext* context, std::string message) {
  send_answer(
      reply, context,
      CommandReply{
          .status = ReplyStatus::bad_arguments, .value = nullptr, .message = std::move(message)});
}

}  // namespace

CommandChannel::~CommandChannel() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (reader_.joinable()) reader_.join();
  // Whatever was still waiting is dropped unanswered: the window is going away.
  for (const Message& message : queue_) {
    g_free(message.text);
    g_free(message.value);
    webkit_script_message_reply_unref(message.reply);
    g_object_unref(message.context);
  }
}

CommandChannel::CommandChannel(std::string origin, CommandHandler handler)
    : origin_(std::move(origin)), handler_(std::move(handler)) {
  if (auto bytes = random_bytes(32)) key_ = base64::encode_url_unpadded(*bytes);
}

bool CommandChannel::install(WebKitUserContentManager* manager, WebKitWebView* view) {
  if (key_.empty()) return false;
  view_ = view;
  if (!reader_.joinable()) reader_ = std::thread([this] { read_messages(); });
  g_signal_connect(manager, "script-message-with-reply-received::quenby", G_CALLBACK(on_message),
                   this);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(
          manager, kMessageHandlerName, nullptr)) {
    return false;
  }
  const std::string pattern = origin_ + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(injected_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  return true;
}

gboolean CommandChannel::on_message(WebKitUserContentManager* /*manager*/, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer self) {
  return static_cast<CommandChannel*>(self)->handle(value, reply);
}

namespace {

// A message is the JSON envelope `{key, command, args}` as text, or `[envelope, value]` when
// the args' `value` text travels beside it: a journal's entry list runs to tens of megabytes,
// and escaping it into the envelope and parsing it out again cost more than the write itself.
bool read_message(JSCValue* value, char** text, char** raw_value) {
  if (jsc_value_is_string(value)) {
    *text = jsc_value_to_string(value);
    return *text != nullptr;
  }
  if (!jsc_value_is_array(value)) return false;
  JSCValue* length = jsc_value_object_get_property(value, "length");
  const bool pair = jsc_value_is_number(length) && jsc_value_to_int32(length) == 2;
  g_object_unref(length);
  if (!pair) return false;
  JSCValue* envelope = jsc_value_object_get_property_at_index(value, 0);
  JSCValue* beside = jsc_value_object_get_property_at_index(value, 1);
  const bool strings = jsc_value_is_string(envelope) && jsc_value_is_string(beside);
  if (strings) {
    *text = jsc_value_to_string(envelope);
    *raw_value = jsc_value_to_string(beside);
  }
  g_object_unref(envelope);
  g_object_unref(beside);
  if (strings && *text != nullptr && *raw_value != nullptr) return true;
  g_free(*text);
  g_free(*raw_value);
  *text = nullptr;
  *raw_value = nullptr;
  return false;
}

}  // namespace

gboolean CommandChannel::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  JSCContext* context = jsc_value_get_context(value);
  // Only the app's own page may call commands.
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  const std::string prefix = origin_ + "/";
  char* text = nullptr;
  char* raw_value = nullptr;
  if (uri == nullptr || std::string_view(uri).substr(0, prefix.size()) != prefix ||
      !read_message(value, &text, &raw_value)) {
    refuse(reply, context, "Commands are only available to Quenby's own page.");
    return TRUE;
  }
  webkit_script_message_reply_ref(reply);
  g_object_ref(context);
  Message message{.text = text, .value = raw_value, .reply = reply, .context = context};
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(message);
  }
  wake_.notify_one();
  return TRUE;
}

void CommandChannel::read_messages() {
  for (;;) {
    Message message;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      message = queue_.front();
      queue_.pop_front();
    }
    take(message);
  }
}

namespace {

constexpr const char* kCouldNotTake = "Quenby could not take that command.";

}  // namespace

// Runs on the reading thread; everything that touches the page is posted to the main thread.
// Messages are handed on one at a time in arrival order, so writes of one key keep their order.
void CommandChannel::take(Message message) {
  WebKitScriptMessageReply* reply = message.reply;
  JSCContext* context = message.context;
  // Answered once: by the command, or here when taking it failed before it was handed on.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  const auto answer_on_main = [reply, context, answered](CommandReply answer) {
    if (answered->exchange(true)) return;
    post_to_main_thread([reply, context, answer = std::move(answer)]() mutable {
      send_answer(reply, context, answer);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
      const bool large = is_large(answer.value);
      answer = CommandReply{};
      // A large answer (the start-up read) comes alone: its megabytes go back at once.
      if (large) malloc_trim(0);
    });
  };

  const bool large = std::strlen(message.text) >= kLargeAnswer ||
                     (message.value != nullptr && std::strlen(message.value) >= kLargeAnswer);
  // Nothing thrown while taking the message (memory running out over a huge one) may end the
  // reading thread: the page gets a failure instead, and later messages are still read.
  try {
    take_parsed(message.text, message.value, answer_on_main);
  } catch (...) {
    report_fault("the command channel");
    answer_on_main(
        CommandReply{.status = ReplyStatus::failed, .value = nullptr, .message = kCouldNotTake});
  }
  g_free(message.text);
  g_free(message.value);
  if (large) return_freed_memory_soon();
}

void CommandChannel::take_parsed(const char* text, char* value,
                                 const CommandAnswer& answer_on_main) {
  const auto refuse_on_main = [&answer_on_main](std::string sentence) {
    answer_on_main(CommandReply{
        .status = ReplyStatus::bad_arguments, .value = nullptr, .message = std::move(sentence)});
  };
  Json parsed = Json::parse(text, nullptr, false);
  const bool well_formed = parsed.is_object() && parsed.contains("key") &&
                           parsed["key"].is_string() && parsed.contains("command") &&
                           parsed["command"].is_string();
  const std::string key = well_formed ? parsed["key"].get<std::string>() : std::string();
  if (!well_formed || key.size() != key_.size() ||
      CRYPTO_memcmp(key.data(), key_.data(), key_.size()) != 0) {
    refuse_on_main("Commands are only available to Quenby's own page.");
    return;
  }
  Json args = parsed.contains("args") ? std::move(parsed["args"]) : Json::object();
  if (args.is_null()) args = Json::object();
  if (!args.is_object()) {
    refuse_on_main("The command arguments must be a JSON object.");
    return;
  }
  if (value != nullptr) {
    // The text sent beside the envelope takes the place the envelope kept for it.
    const auto slot = args.find("value");
    if (slot == args.end() || !slot->is_null()) {
      refuse_on_main("The command arguments must be a JSON object.");
      return;
    }
    *slot = std::string(value);
  }
  std::string command = parsed["command"].get<std::string>();
  parsed = Json();
  handler_(std::move(command), std::move(args), answer_on_main);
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
  const key = ')JS" +
         key_ + R"JS(';
  const wellFormed = String.prototype.isWellFormed;
  const isWellFormed = typeof wellFormed === 'function' ? Function.prototype.call.bind(wellFormed) : () => false;
  const assign = Object.assign;
  // A stored value's text goes beside the envelope rather than escaped inside it. Text with a
  // lone surrogate half stays in the envelope, where the host refuses it as before.
  const message = (command, args) => {
    const envelope = { key, command: String(command), args: args === undefined ? {} : args };
    const value = args !== null && typeof args === 'object' ? args.value : undefined;
    if (typeof value !== 'string' || !isWellFormed(value)) return stringify(envelope);
    envelope.args = assign({}, args, { value: null });
    return [stringify(envelope), value];
  };
  const isArray = Array.isArray;
  const join = Function.prototype.call.bind(Array.prototype.join);
  const keys = Object.keys;
  // Long texts may come in pieces (see the host's answer): a text, or each text member of an
  // object, is then a list to join.
  const joined = (value) => {
    if (isArray(value)) return join(value, '');
    for (const name of keys(value)) if (isArray(value[name])) value[name] = join(value[name], '');
    return value;
  };
  const invoke = async (command, args) => {
    const answer = await post(message(command, args));
    if (!answer.ok) throw answer.error;
    if (answer.value === undefined) return null;
    return answer.pieces === true ? joined(answer.value) : answer.value;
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
