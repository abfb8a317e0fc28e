// Kill cycles: the real program in serve mode with the real keyring, driven as the interface
// drives it (a growing entry list and the drafts written over and over, at most one write of a
// key in flight), killed with SIGKILL at a random moment, then started again. After every
// restart each value must open, none may be older than its last confirmed write, and the vault
// folder holds no temporary file; right after a kill it holds at most one per key.
//
//   quenby_kill_cycles --program PATH [--cycles N] [--seed S]
//
// Run inside a private keyring session (scripts/with-private-keyring.sh). The first cycle
// starts on an empty data folder and a keyring without a vault key. Prints the cycles run and
// the values checked; exits non-zero on the first broken promise.

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "storage/vault.hpp"
#include "support/serve_program.hpp"
#include "support/test_host.hpp"

namespace {

using nlohmann::json;
using quenby::testing::CommandClient;
using quenby::testing::ServeProgram;

struct Options {
  std::string program;
  int cycles = 40;
  unsigned seed = 0;
};

bool parse(int argc, char** argv, Options& options) {
  options.seed = std::random_device{}();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--program") {
      options.program = value;
    } else if (name == "--cycles") {
      options.cycles = std::stoi(value);
    } else if (name == "--seed") {
      options.seed = static_cast<unsigned>(std::stoul(value));
    } else {
      return false;
    }
  }
  return !options.program.empty() && options.cycles > 0 && argc % 2 == 1;
}

// A broken promise; ends the run (the data folder and programs are cleaned up on the way out).
struct Broken {
  std::string what;
};

[[noreturn]] void broken(const std::string& what) { throw Broken{what}; }

// One stored value: its write number and a body that grows (the entry list) or changes (drafts).
std::string value_text(const std::string& key, long seq) {
  json value = {{"seq", seq}, {"items", json::array()}};
  const long items = key == "norv.entries.v1" ? 1 + seq % 2500 : 3;
  for (long i = 0; i < items; ++i) {
    value["items"].push_back(
        {{"id", "e-" + std::to_string(i)},
         {"title", "A quiet morning " + std::to_string(seq)},
         {"body", "<p>Caf\u00e9 walk, rain again. " + std::string(180, 'x') + "</p>"}});
  }
  return value.dump();
}

struct KeyState {
  long issued = -1;     // the last write number sent
  long confirmed = -1;  // the last write number the program answered with success
};

const std::vector<std::string> kKeys = {"norv.entries.v1", "norv.entryDrafts.v1",
                                        "norv.journals.v1"};

std::size_t temporary_files(const std::filesystem::path& vault, const std::string& key) {
  std::size_t count = 0;
  std::error_code ec;
  const std::string file = quenby::storage::value_file_name(key);
  for (const auto& e : std::filesystem::directory_iterator(vault, ec)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".tmp") && name.find(file) != std::string::npos) ++count;
  }
  return count;
}

std::size_t all_temporary_files(const std::filesystem::path& vault) {
  std::size_t count = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(vault, ec)) {
    if (e.path().filename().string().ends_with(".tmp")) ++count;
  }
  return count;
}

}  // namespace

int run_cycles(const Options& options) {
  std::printf("kill cycles: seed %u\n", options.seed);
  std::fflush(stdout);
  std::mt19937 rng(options.seed);
  quenby::testing::TempDir data;
  const auto vault = data.path() / "com.wrenfield.quenby" / "vault";
  quenby::testing::ServeOptions serve;
  serve.data_home = data.path();
  serve.keyring = true;

  std::map<std::string, KeyState> state;
  long values_checked = 0;
  long writes_confirmed = 0;

  for (int cycle = 0; cycle <= options.cycles; ++cycle) {
    ServeProgram program(options.program, serve);
    const auto address = program.address();
    if (!address) broken("the program did not start: " + program.first_line());

    // Every value opens and is at least as new as its last confirmed write.
    CommandClient reader(address->port, address->token);
    const auto read = reader.run("quenby_read_storage_values", {{"keys", kKeys}});
    if (!read || read->status != 200) {
      broken("cycle " + std::to_string(cycle) +
             ": the vault did not read back: " + (read ? read->body.dump() : "no answer"));
    }
    for (const auto& key : kKeys) {
      KeyState& s = state[key];
      if (!read->body.contains(key)) {
        if (s.confirmed >= 0) broken("cycle " + std::to_string(cycle) + ": " + key + " was lost");
        continue;
      }
      const json value = json::parse(read->body[key].get<std::string>(), nullptr, false);
      if (!value.is_object() || !value.contains("seq")) broken(key + " holds something else");
      const long seq = value["seq"].get<long>();
      if (seq < s.confirmed || seq > s.issued) {
        broken("cycle " + std::to_string(cycle) + ": " + key + " holds write " +
               std::to_string(seq) + ", confirmed " + std::to_string(s.confirmed) + ", issued " +
               std::to_string(s.issued));
      }
      ++values_checked;
    }
    if (all_temporary_files(vault) != 0) {
      broken("cycle " + std::to_string(cycle) + ": temporary files outlived the restart");
    }
    if (cycle == options.cycles) {
      program.signal(SIGTERM);
      program.wait_exit();
      break;
    }

    // Write until killed: one writer per key, as the interface keeps one write per key in flight.
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::vector<std::string> failures;
    std::vector<std::thread> writers;
    for (const auto& key : kKeys) {
      writers.emplace_back([&, key] {
        CommandClient client(address->port, address->token);
        // The journals are written once a start, the others until the end.
        const bool once = key == "norv.journals.v1";
        while (!stop) {
          long seq = 0;
          {
            const std::lock_guard lock(mutex);
            seq = ++state[key].issued;
          }
          const auto answer = client.run("quenby_write_storage_value",
                                         {{"key", key}, {"value", value_text(key, seq)}});
          if (!answer) return;  // killed
          const std::lock_guard lock(mutex);
          if (answer->status != 200) {
            failures.push_back(key + ": " + answer->body.dump());
            return;
          }
          state[key].confirmed = std::max(state[key].confirmed, seq);
          ++writes_confirmed;
          if (once) return;
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 400));
    program.kill_now();
    stop = true;
    for (auto& writer : writers) writer.join();
    if (!failures.empty())
      broken("cycle " + std::to_string(cycle) + ": a write failed: " + failures.front());
    for (const auto& key : kKeys) {
      if (temporary_files(vault, key) > 1) {
        broken("cycle " + std::to_string(cycle) + ": more than one temporary file of " + key);
      }
    }
  }
  std::printf("kill cycles: %d cycles, %ld values checked, %ld writes confirmed\n", options.cycles,
              values_checked, writes_confirmed);
  return 0;
}

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: quenby_kill_cycles --program PATH [--cycles N] [--seed S]\n");
    return 2;
  }
  try {
    return run_cycles(options);
  } catch (const Broken& broken) {
    std::fprintf(stderr, "kill cycles: %s\n", broken.what.c_str());
    return 1;
  }
}
