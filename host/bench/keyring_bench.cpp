// What a storage command costs with the real keyring, as the served page sees it: a 2 KB write
// and read through `quenby --serve` (the release build, a data folder on the same disk as the
// user's), the host's own CPU time per command, one vault key lookup in-process, and beside
// them a bare D-Bus round trip to the keyring daemon, the floor any lookup stands on.
//
// Run inside a private keyring session: host/bench/keyring.sh does that and prints a summary.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <gio/gio.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "platform/credential_store.hpp"
#include "storage/vault.hpp"

namespace {

// The served program, started once for all benchmarks and killed at exit.
class Served {
 public:
  static Served& get() {
    static Served served;
    return served;
  }
  [[nodiscard]] bool ok() const { return port_ != 0; }
  [[nodiscard]] pid_t pid() const { return pid_; }

  // One command on the kept connection; false unless it answered 200.
  bool command(const std::string& name, const std::string& body) {
    std::string request =
        "POST /ipc/" + name + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
        "\r\nX-Quenby-Token: " + token_ +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
      return false;
    }
    std::size_t head_end;
    while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
      if (!read_more()) return false;
    }
    const std::string head = pending_.substr(0, head_end);
    const auto length_at = head.find("Content-Length: ");
    const std::size_t length =
        length_at == std::string::npos ? 0 : std::stoul(head.substr(length_at + 16));
    while (pending_.size() < head_end + 4 + length) {
      if (!read_more()) return false;
    }
    pending_.erase(0, head_end + 4 + length);
    return head.starts_with("HTTP/1.1 200 ");
  }

  // The host's CPU time so far (user and system), in milliseconds.
  [[nodiscard]] double cpu_ms() const {
    std::string content(1024, '\0');
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
    if (stat == nullptr) return 0;
    content.resize(std::fread(content.data(), 1, content.size(), stat));
    std::fclose(stat);
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int index = 3; fields >> field; ++index) {
      if (index == 14) utime = std::stoull(field);
      if (index == 15) {
        stime = std::stoull(field);
        break;
      }
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

 private:
  Served() {
    const char* program = std::getenv("QUENBY_BIN");
    const std::filesystem::path data =
        std::filesystem::path(
            std::getenv("QUENBY_BENCH_DIR") != nullptr ? std::getenv("QUENBY_BENCH_DIR") : ".") /
        ("keyring-bench-" + std::to_string(::getpid()));
    data_ = data;
    std::filesystem::create_directories(data);
    int out[2];
    if (program == nullptr || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::setenv("XDG_DATA_HOME", data.c_str(), 1);
      ::execl(program, program, "--serve", nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    std::smatch match;
    static const std::regex kUrl(
        R"(QUENBY_SERVE_URL=http://127\.0\.0\.1:(\d+)/desktop\.html#token=(\S+))");
    if (!std::regex_match(line, match, kUrl)) return;
    token_ = match[2];
    const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      port_ = port;
  }
  ~Served() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  bool read_more() {
    pollfd p{.fd = fd_, .events = POLLIN, .revents = 0};
    if (::poll(&p, 1, 30000) <= 0) return false;
    char chunk[65536];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    pending_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::string token_;
  std::string pending_;
  std::filesystem::path data_;
};

// A 2 KB draft list, as the new-entry screen writes on a key press.
std::string draft_write_body() {
  std::string draft = R"([{"id":"draft-1","title":"A quiet morning","body":"<p>)";
  while (draft.size() < 2000) draft += "Rain again, a slow walk. ";
  draft += R"(</p>"}])";
  draft.resize(2048 - 2, ' ');
  draft += "]";
  return nlohmann::json{{"key", "norv.entryDrafts.v1"}, {"value", draft}}.dump();
}

void host_cpu_counter(benchmark::State& state, double cpu_before) {
  const double spent = Served::get().cpu_ms() - cpu_before;
  state.counters["host_cpu_ms"] =
      benchmark::Counter(spent / static_cast<double>(state.iterations()));
}

void BM_ServeWrite2K(benchmark::State& state) {
  auto& served = Served::get();
  if (!served.ok()) {
    state.SkipWithError("the program did not start (QUENBY_BIN, private keyring?)");
    return;
  }
  const std::string body = draft_write_body();
  const double cpu_before = served.cpu_ms();
  for (auto _ : state) {
    if (!served.command("quenby_write_storage_value", body)) state.SkipWithError("write failed");
  }
  host_cpu_counter(state, cpu_before);
}

void BM_ServeRead2K(benchmark::State& state) {
  auto& served = Served::get();
  if (!served.ok() || !served.command("quenby_write_storage_value", draft_write_body())) {
    state.SkipWithError("the program did not start (QUENBY_BIN, private keyring?)");
    return;
  }
  const std::string body = R"({"keys":["norv.entryDrafts.v1"]})";
  const double cpu_before = served.cpu_ms();
  for (auto _ : state) {
    if (!served.command("quenby_read_storage_values", body)) state.SkipWithError("read failed");
  }
  host_cpu_counter(state, cpu_before);
}

// The disk's part of a write: a 2 KB value file replaced durably (temporary file, fsync, rename,
// fsync of the folder), in the folder the served program uses.
void BM_DurableReplace2K(benchmark::State& state) {
  const auto dir = std::filesystem::path(std::getenv("QUENBY_BENCH_DIR") != nullptr
                                             ? std::getenv("QUENBY_BENCH_DIR")
                                             : ".") /
                   ("keyring-bench-replace-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string text(2048, 'x');
  for (auto _ : state) {
    if (!quenby::storage::replace_file_atomically(dir / "value.json", text)) {
      state.SkipWithError("replace failed");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// One vault key lookup through the store the program uses, in this process.
void BM_VaultKeyLookup(benchmark::State& state) {
  const auto store = quenby::platform::make_user_credential_store();
  const auto dir = std::filesystem::temp_directory_path() / "quenby-keyring-bench-lock";
  for (auto _ : state) {
    auto key = quenby::storage::vault_key(*store, dir);
    if (!key) state.SkipWithError(key.error().message.c_str());
    benchmark::DoNotOptimize(key);
  }
}

// The floor: one bare D-Bus round trip to the keyring daemon (a peer ping).
void BM_BareDbusRoundTrip(benchmark::State& state) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    state.SkipWithError("no session bus");
    if (error != nullptr) g_error_free(error);
    return;
  }
  for (auto _ : state) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.DBus.Peer",
        "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply == nullptr) {
      state.SkipWithError("the keyring did not answer");
      break;
    }
    g_variant_unref(reply);
  }
  if (error != nullptr) g_error_free(error);
  g_object_unref(bus);
}

}  // namespace

BENCHMARK(BM_BareDbusRoundTrip)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DurableReplace2K)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VaultKeyLookup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ServeWrite2K)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ServeRead2K)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
