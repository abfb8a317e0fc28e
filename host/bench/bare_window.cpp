// The floor of the window benchmark: the same window and web view code as Quenby (the same
// settings, the same app origin), showing a bare page with one text field and one editable
// area and nothing else. Key presses and idle time here are what the web view itself costs.
//   bare_window            (QUENBY_REPORT_FIRST_SCREEN=1 logs when the page drew)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/window.hpp"

namespace {

constexpr std::string_view kPage = R"HTML(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Bare page</title>
<style>
  body { margin: 0; font: 15px/1.55 sans-serif; }
  main { max-width: 44rem; margin: 0 auto; padding: 2rem; }
  input { display: block; width: 100%; margin: 0 0 1rem; font: 600 34px/1.2 serif; border: 0; }
  [contenteditable] { min-height: 30rem; outline: none; }
</style>
</head>
<body>
<div id="root"><main>
  <input id="title" aria-label="Title" placeholder="Title">
  <div id="body" contenteditable="true" aria-label="Text"><p><br></p></div>
</main></div>
</body>
</html>
)HTML";

}  // namespace

int main() {
  using quenby::platform::WebResource;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "quenby-bare-window";
  quenby::platform::MainWindowConfig window;
  window.application_id = "com.wrenfield.quenby.barewindow";
  window.label = "main";
  window.title = "Bare page";
  window.width = 1280;
  window.height = 860;
  window.min_width = 940;
  window.min_height = 680;
  window.entry_path = "/bare.html";
  window.web_data_folder = data;
  window.resources = [](std::string_view path) {
    if (path != "/bare.html") return WebResource{.status = 404, .headers = {}, .body = {}};
    return WebResource{.status = 200,
                       .headers = {{"Content-Type", "text/html; charset=utf-8"},
                                   {"Content-Security-Policy",
                                    "default-src 'self'; style-src 'self' 'unsafe-inline'"}},
                       .body = kPage};
  };
  window.commands = [](std::string, nlohmann::json, quenby::platform::CommandAnswer answer) {
    answer(quenby::CommandReply{});
  };
  const char* report = std::getenv("QUENBY_REPORT_FIRST_SCREEN");
  window.report_first_screen = report != nullptr && std::string_view(report) == "1";
  const auto ran = quenby::platform::run_main_window(window);
  if (!ran) {
    std::fprintf(stderr, "bare_window: %s\n", ran.error().message.c_str());
    return 1;
  }
  return 0;
}
