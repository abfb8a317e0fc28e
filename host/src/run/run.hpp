#pragma once

namespace quenby {

// Starts Quenby: the window by default, or the loopback serve mode with `--serve`.
int run(int argc, char** argv);

}  // namespace quenby
