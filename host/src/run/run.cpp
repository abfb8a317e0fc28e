#include "run/run.hpp"

#include <cstdio>

namespace quenby {

int run(int /*argc*/, char** /*argv*/) {
  std::fputs("error while running Quenby: the window is not built yet\n", stderr);
  return 1;
}

}  // namespace quenby
