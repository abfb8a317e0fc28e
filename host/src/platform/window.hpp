#pragma once
// The application window: one native window with a web view that shows the embedded interface
// from the app's own origin and carries commands from the page to the host. Each platform
// provides `run_main_window`; the rest of the host never touches the toolkit.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/command.hpp"
#include "core/result.hpp"

namespace quenby::platform {

// One answer of the app's origin to a request for `path`.
struct WebResource {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type among them
  std::string_view body;  // must stay valid while the window runs
};

// Answers a command; `answer` may be called once, from any thread.
using CommandAnswer = std::function<void(CommandReply)>;
using CommandHandler =
    std::function<void(std::string name, nlohmann::json args, CommandAnswer answer)>;

struct MainWindowConfig {
  std::string application_id;  // reverse-domain identifier
  std::string label;           // the window's name among the app's windows
  std::string title;
  int width = 0;  // initial inner size, logical pixels
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  std::string entry_path;  // absolute path of the page to load, "/desktop.html"
  // Development builds load the page from the interface's development server (full URL)
  // instead of the embedded files; commands then reach that origin.
  std::string dev_server_url;
  std::filesystem::path web_data_folder;  // local storage and other web view data
  std::string_view icon_png;              // the window icon; may be empty
  std::function<WebResource(std::string_view path)> resources;
  CommandHandler commands;
  // Developer tools in the context menu.
  bool developer_tools = false;
  // Logs one line on standard error once the first screen replaced the boot screen (tests and
  // the start-up benchmark watch for it).
  bool report_first_screen = false;
};

// Opens the window and runs the event loop until the window is closed (or SIGTERM / SIGINT
// closes it). Fails with the toolkit's error text when the window cannot be opened at all.
Result<void> run_main_window(const MainWindowConfig& config);

}  // namespace quenby::platform
