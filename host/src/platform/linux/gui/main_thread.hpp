#pragma once
// Runs work on the GTK main thread from any thread.

#include <functional>

namespace quenby::platform::gtk {

// Queues `work` on the default main context; it runs on the thread that runs the main loop.
void post_to_main_thread(std::function<void()> work);

}  // namespace quenby::platform::gtk
