/*
 * Parses the command line, builds the host services and a command table over them, prepares the
 * embedded pages, and starts two worker pools behind one dispatcher. It then either serves
 * everything to a browser or opens the native window, whose resource and command callbacks call
 * into the pages and the dispatcher. All of these live on this function's stack and are reached by
 * pointer or reference. The window path ends with _Exit, so none of them is destroyed.
 */
#include "run/run.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ai/approval_tokens.hpp"
#include "ai/provider_endpoints.hpp"
#include "core/host_services.hpp"
#include "platform/credential_store.hpp"
#include "platform/data_folder.hpp"
#include "platform/folder_chooser.hpp"
#include "platform/url_opener.hpp"
#include "platform/window.hpp"
#include "run/command_dispatcher.hpp"
#include "run/command_table.hpp"
#include "run/embedded/interface_files.hpp"
#include "run/embedded/interface_pages.hpp"
#include "run/serve/serve_mode.hpp"
#include "run/worker_pool.hpp"
#include "storage/vault.hpp"

namespace quenby {
namespace {

// Exit status for a build whose embedded interface cannot be prepared, apart from 1 (run failure)
// and 2 (bad arguments).
constexpr int kConfigurationFailure = 101;
// Vault, key-store and file commands have threads of their own, apart from those that wait on
// the network: a model service that takes connections and never answers cannot hold up a save.
constexpr std::size_t kStorageThreads = 4;
// Model downloads (up to half an hour each) and AI requests (up to a minute); more wait in turn.
constexpr std::size_t kNetworkThreads = 8;

#ifndef QUENBY_VERSION
#error "QUENBY_VERSION comes from the project's version (host/packaging/packaging.cmake)"
#endif

struct Options {
  bool serve = false;
  std::uint16_t port = 0;
  bool help = false;
  bool version = false;
};

constexpr std::string_view kUsage = "usage: quenby [--serve [--port N]] [--version] [--help]";

constexpr std::string_view kHelp =
    "Quenby: a calm, private journaling app.\n"
    "\n"
    "usage: quenby [--serve [--port N]] [--version] [--help]\n"
    "\n"
    "Without options Quenby opens its window.\n"
    "\n"
    "  --serve        serve the interface and its commands to a browser on 127.0.0.1 instead\n"
    "                 of opening the window; prints one line with the address, stops on Ctrl-C\n"
    "  --port N       the port for --serve (default: any free port)\n"
    "  -V, --version  print the name and version, then exit\n"
    "  -h, --help     print this help, then exit\n";

// from_chars for unsigned rejects signs, and the end check rejects trailing text: "8080" parses,
// but "8080x", "", "-1" and "70000" do not. 0 is accepted and, per the help text, means any free
// port.
std::optional<std::uint16_t> parse_port(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

Result<Options> parse_options(int argc, char** argv) {
  Options options;
  bool port_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--serve") {
      options.serve = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version" || arg == "-V") {
      options.version = true;
    } else if (arg == "--port" || arg.starts_with("--port=")) {
      std::string_view value;
      if (arg == "--port") {
        if (i + 1 >= argc) return fail("--port needs a number");
        value = argv[++i];
      } else {
        value = arg.substr(7);
      }
      const auto port = parse_port(value);
      if (!port) return fail("--port needs a number from 0 to 65535");
      options.port = *port;
      port_given = true;
    } else {
      return fail("unknown argument " + std::string(arg));
    }
  }
  // Checked after the loop so that --port may come before --serve.
  if (port_given && !options.serve) return fail("--port only applies with --serve");
  return options;
}

// Only the exact value "1" turns a flag on; "true" or "yes" leave it off.
bool env_flag(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) == "1";
}

int fail_to_run(std::string_view message) {
  // Printed with a precision because a string_view need not end in a NUL.
  std::fprintf(stderr, "error while running Quenby: %.*s\n", static_cast<int>(message.size()),
               message.data());
  return 1;
}

// Headers are copied; the body stays a view into the prepared pages, which this function keeps
// alive until it exits.
platform::WebResource web_resource(const embedded::PageResponse& page) {
  return {.status = page.status, .headers = page.headers, .body = page.body};
}

}  // namespace

int run(int argc, char** argv) {
  const auto options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "quenby: %s\n%.*s\n", options.error().message.c_str(),
                 static_cast<int>(kUsage.size()), kUsage.data());
    return 2;
  }
  // When both are given, help is printed and the version is not.
  if (options->help || options->version) {
    if (options->help) {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
    } else {
      std::printf("Quenby %s\n", QUENBY_VERSION);
    }
    return 0;
  }
  // The serve mode waits for these signals itself; they must be blocked before any thread starts.
  if (options->serve) serve::block_stop_signals();

  // Shared state and services: the approval map lives as long as the process.
  ai::AiApprovalTokens approvals;
  const ai::ProviderEndpoints endpoints = ai::published_provider_endpoints();
  const auto data_folder = platform::make_user_data_folder();
  // Writes that a killed run left unfinished: the page still shadows what they carried, and
  // writes it again.
  if (const auto swept = storage::sweep_stray_temporary_files(*data_folder); swept > 0) {
    std::fprintf(stderr, "Quenby removed %zu unfinished vault file(s) left by an earlier run.\n",
                 swept);
  }
  const auto credentials = platform::make_user_credential_store();
  const auto url_opener = platform::make_desktop_url_opener();
  const auto folder_chooser = options->serve ? nullptr : platform::make_window_folder_chooser();
  HostServices services;
  // The services hold plain pointers; the objects they point to are owned by locals of this frame.
  services.data_folder = data_folder.get();
  services.credentials = credentials.get();
  services.approvals = &approvals;
  services.endpoints = &endpoints;
  services.url_opener = url_opener.get();
  services.folder_chooser = folder_chooser.get();
  const CommandTable table(services);

  // The embedded configuration: interface files and the page's security policy.
  const auto pages = embedded::InterfacePages::prepare(
      embedded::embedded_interface_files(),
      options->serve ? serve::serve_page_options() : embedded::PageOptions{});
  // This returns before the worker pools exist.
  if (!pages) {
    std::fprintf(stderr, "Quenby could not prepare its embedded configuration: %s\n",
                 pages.error().message.c_str());
    return kConfigurationFailure;
  }

  // The pools start only once configuration has succeeded; commands from either transport enter
  // through the dispatcher.
  WorkerPool storage_pool(kStorageThreads);
  WorkerPool network_pool(kNetworkThreads);
  CommandDispatcher dispatcher(table, storage_pool, network_pool);

  if (options->serve) {
    // Either way the run ends through fail_to_run with status 1; a clean stop prints "the server
    // stopped".
    const auto served = serve::serve_until_stopped(*pages, dispatcher, options->port);
    return fail_to_run(served ? "the server stopped" : served.error().message);
  }

  platform::MainWindowConfig window;
  window.application_id = platform::kApplicationIdentifier;
  window.label = "main";
  window.title = "Quenby";
  window.width = 1280;
  window.height = 860;
  window.min_width = 940;
  window.min_height = 680;
  // "/desktop.html": the same entry page that InterfacePages serves with its policy.
  window.entry_path = "/" + std::string(embedded::kEntryPage);
#ifdef QUENBY_DEV_SERVER_URL
  window.dev_server_url = QUENBY_DEV_SERVER_URL;
#endif
  // Left empty when the data folder reports no application-data location.
  if (const auto folder = data_folder->application_data())
    window.web_data_folder = *folder / "webview";
  // The icon is optional; a build without app-icon.png opens the window without one.
  if (const auto* icon = embedded::embedded_interface_files().find("app-icon.png"))
    window.icon_png = icon->bytes;
  // Both callbacks capture by reference; pages and dispatcher outlive run_main_window because they
  // are locals of this frame.
  window.resources = [&pages](std::string_view path) { return web_resource(pages->respond(path)); };
  window.commands = [&dispatcher](std::string name, nlohmann::json args,
                                  platform::CommandAnswer answer) {
    dispatcher.dispatch(std::move(name), std::move(args), std::move(answer));
  };
  window.developer_tools = env_flag("QUENBY_DEVELOPER_TOOLS");
  window.report_first_screen = env_flag("QUENBY_REPORT_FIRST_SCREEN");

  const auto ran = platform::run_main_window(window);
  if (!ran) {
    // With neither DISPLAY nor WAYLAND_DISPLAY set, the toolkit's error gets a hint to use --serve
    // instead.
    const bool no_display =
        std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    return fail_to_run(no_display ? ran.error().message +
                                        " (no display found; `quenby --serve` serves Quenby to a "
                                        "browser instead)"
                                  : ran.error().message);
  }
  // Commands still running are abandoned: each vault or key-store change is complete or not
  // made at all, and the page keeps unconfirmed writes in its shadow for the next start.
  std::fflush(nullptr);
  // _Exit runs no destructors, atexit handlers or stdio flushing, hence the fflush above; the
  // worker pools are never joined.
  std::_Exit(0);
}

}  // namespace quenby
