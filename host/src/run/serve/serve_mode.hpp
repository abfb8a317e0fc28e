#pragma once
// `quenby --serve`: the interface and the command table over HTTP on 127.0.0.1, for browser
// tests and tools. Prints the page address with its launch token on standard output as one
// line, then serves until SIGTERM or SIGINT.

#include <cstdint>

#include "core/result.hpp"
#include "run/command_dispatcher.hpp"
#include "run/embedded/interface_pages.hpp"

namespace quenby::serve {

// Blocks SIGTERM and SIGINT for the calling thread and every thread it starts later, so that
// `serve_until_stopped` can wait for them. Call before any thread exists.
void block_stop_signals();

// The entry page's options: the bridge script that publishes the command call over HTTP.
embedded::PageOptions serve_page_options();

// Serves until SIGTERM or SIGINT, then ends the process with status 0. Returns only when the
// port cannot be bound.
Result<void> serve_until_stopped(const embedded::InterfacePages& pages,
                                 CommandDispatcher& dispatcher, std::uint16_t port);

}  // namespace quenby::serve
