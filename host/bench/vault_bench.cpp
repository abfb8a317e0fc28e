// Vault write (with fsync) and read of values of 1 KB, 1 MB and 16 MB, in a folder on the same
// disk as the user's data (under the build folder unless QUENBY_BENCH_DIR says otherwise).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/data_folder.hpp"
#include "platform/memory/memory_credential_store.hpp"
#include "run/command_table.hpp"
#include "run/serve/json_text.hpp"
#include "storage/vault.hpp"

namespace {

// Each benchmark builds its own Fixture, which gives it a fresh folder, an in-memory credential
// store and a vault over both. The folder is deleted when the Fixture goes out of scope.
struct Fixture {
  std::filesystem::path dir;
  quenby::platform::FixedDataFolder folder;
  quenby::platform::MemoryCredentialStore store;
  quenby::storage::Vault vault;

  // Members are built in declaration order, so folder and store exist before vault is constructed
  // from them.
  Fixture() : dir(make_dir()), folder(dir), vault(folder, store) {}
  // The key as the vault looks it up: afresh from the store for every value.
  [[nodiscard]] quenby::storage::VaultKeyLookup key() {
    // The lambda captures this, so it must not be called after the Fixture is destroyed.
    return [this] { return quenby::storage::vault_key(store, dir / "vault"); };
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  // The process id in the folder name keeps runs that overlap from sharing a folder.
  static std::filesystem::path make_dir() {
    const char* base = std::getenv("QUENBY_BENCH_DIR");
    auto root = base != nullptr ? std::filesystem::path(base) : std::filesystem::current_path();
    auto dir = root / ("vault-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }
};

// JSON-like text, as the entry list is: mostly ASCII with some accented letters.
std::string sample_value(std::size_t size) {
  std::string out;
  out.reserve(size);
  const std::string chunk =
      R"({"id":"e-1","title":"A quiet morning","body":"<p>Caf\u00e9 walk, rain again.</p>"},)";
  while (out.size() + chunk.size() <= size) out += chunk;
  out.append(size - out.size(), ' ');
  return out;
}

void BM_VaultWrite(benchmark::State& state) {
  Fixture f;
  const std::string value = sample_value(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto r = f.vault.write_value("norv.entries.v1", value);
    if (!r) state.SkipWithError(r.error().message.c_str());
  }
  // Throughput counts only the plain value size, whatever the sealed file adds.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_VaultRead(benchmark::State& state) {
  Fixture f;
  const std::string value = sample_value(static_cast<std::size_t>(state.range(0)));
  // The value is written once before timing, so each iteration reads the same sealed file.
  if (!f.vault.write_value("norv.entries.v1", value)) state.SkipWithError("write failed");
  const std::vector<std::string> keys = {"norv.entries.v1"};
  for (auto _ : state) {
    auto r = f.vault.read_values(keys);
    // A reply counts as good only if it holds one pair whose value has the written length.
    if (!r || r->size() != 1 || (*r)[0].second.size() != value.size())
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The write's two halves: building the file text (key lookup, encryption, base64, layout)...
void BM_VaultSeal(benchmark::State& state) {
  Fixture f;
  const std::string value = sample_value(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Sealing alone: the key is looked up from the store for each call, but nothing touches the
    // disk.
    auto text = quenby::storage::seal_value_file_text(f.key(), "norv.entries.v1", value);
    if (!text) state.SkipWithError(text.error().message.c_str());
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// ...and putting it on disk: write, fsync, rename, fsync of the folder.
void BM_FileReplace(benchmark::State& state) {
  Fixture f;
  const std::string value = sample_value(static_cast<std::size_t>(state.range(0)));
  // The sealed text is made once, outside the loop, so only the durable replace is timed.
  const auto text = quenby::storage::seal_value_file_text(f.key(), "norv.entries.v1", value);
  // The vault subfolder is created by hand because sealing writes no files.
  std::filesystem::create_directories(f.dir / "vault");
  const auto path = f.dir / "vault" / "replace.json";
  for (auto _ : state) {
    if (!quenby::storage::replace_file_atomically(path, *text))
      state.SkipWithError("replace failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The read without the file system: parse, decode, decrypt, text check.
void BM_VaultOpen(benchmark::State& state) {
  Fixture f;
  const std::string value = sample_value(static_cast<std::size_t>(state.range(0)));
  const auto text = quenby::storage::seal_value_file_text(f.key(), "norv.entries.v1", value);
  for (auto _ : state) {
    // Opening uses the same key lookup and key name that sealed the text.
    auto plain = quenby::storage::open_value_file_text(f.key(), "norv.entries.v1", *text);
    if (!plain || plain->size() != value.size()) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(plain);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The read as the serve mode answers it: through the command table to the reply text.
void BM_ServeReadReply(benchmark::State& state) {
  Fixture f;
  const std::string value = sample_value(static_cast<std::size_t>(state.range(0)));
  if (!f.vault.write_value("norv.entries.v1", value)) state.SkipWithError("write failed");
  // Only the data folder and credential store are set, as the read command is given nothing else
  // here.
  const quenby::HostServices services{.data_folder = &f.folder, .credentials = &f.store};
  const quenby::CommandTable table(services);
  // The second key is never written, so each reply also covers a key the vault does not hold.
  const nlohmann::json args = {{"keys", {"norv.entries.v1", "norv.theme"}}};
  for (auto _ : state) {
    const auto reply = table.run("quenby_read_storage_values", args);
    if (reply.status != quenby::ReplyStatus::ok) state.SkipWithError("read failed");
    // Turning the reply into JSON text is inside the timed loop, as serve mode must do it before
    // answering.
    auto text = quenby::serve::json_text(reply.value);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

// This benchmark runs only the 1 MB and 16 MB sizes.
BENCHMARK(BM_ServeReadReply)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VaultSeal)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FileReplace)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VaultOpen)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Each size runs five times, and only the aggregate rows (mean, median, spread) are reported.
BENCHMARK(BM_VaultWrite)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VaultRead)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
