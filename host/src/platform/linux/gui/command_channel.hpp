#pragma once
// The page's way to the host inside the window: an injected internals object whose
// `invoke(command, args)` posts a script message and returns a promise for the answer.
//
// The object is injected only into the top frame of the app's own origin, and every message
// must carry a key made at launch that only the injected script knows, so frames or pages of
// any other origin cannot reach the commands even though the message handler is visible there.

#include <webkit2/webkit2.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/window.hpp"

namespace quenby::platform::gtk {

inline constexpr const char* kMessageHandlerName = "quenby";

class CommandChannel {
 public:
  // `origin` is "scheme://host" of the app's pages.
  CommandChannel(std::string origin, CommandHandler handler);
  ~CommandChannel();
  CommandChannel(const CommandChannel&) = delete;
  CommandChannel& operator=(const CommandChannel&) = delete;

  // Registers the message handler and the injected script; the view is used to check which
  // page is showing when a message arrives.
  bool install(WebKitUserContentManager* manager, WebKitWebView* view);

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  gboolean handle(JSCValue* value, WebKitScriptMessageReply* reply);
  [[nodiscard]] std::string injected_script() const;

  // A message taken off the page, waiting to be read. `text` is owned (g_free); `reply` and
  // `context` hold a reference that is dropped on the main thread once answered.
  struct Message {
    char* text = nullptr;
    // A stored value's text sent beside the JSON envelope (owned, g_free), or null.
    char* value = nullptr;
    WebKitScriptMessageReply* reply = nullptr;
    JSCContext* context = nullptr;
  };
  // Reads messages in arrival order on a thread of its own: saving a large journal sends tens of
  // megabytes of JSON, and reading that on the main thread would hold up the window meanwhile.
  void read_messages();
  void take(Message message);
  void take_parsed(const char* text, char* value, const CommandAnswer& answer_on_main);

  std::string origin_;
  CommandHandler handler_;
  std::string key_;
  WebKitWebView* view_ = nullptr;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Message> queue_;
  bool stopping_ = false;
  std::thread reader_;
};

}  // namespace quenby::platform::gtk
