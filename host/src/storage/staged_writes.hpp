#pragma once
// A large value sent in parts: the page sends a long text as several writes of one key, so no
// single message (and no single task of the page) carries tens of megabytes. The parts are held
// here, in memory only, until the last one arrives; then the whole text is written as one value.
// Nothing reaches the vault before the last part, so a write cut short leaves the old value.
//
// What is held has bounds: a limit on the bytes of every unfinished upload together, short
// upload names, and an upload that hears nothing for a while is dropped (a page that closed in
// the middle of one never sends the rest).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quenby::storage {

class StagedWrites {
 public:
  using Clock = std::chrono::steady_clock;

  // What a part leaves to do: nothing yet, or the whole text to write now.
  struct Outcome {
    bool accepted = false;
    std::optional<std::string> complete;
  };

  static constexpr std::size_t kMaxUploadNameBytes = 64;
  // Room kept for an upload beyond its text: its key, its name and the bookkeeping.
  static constexpr std::size_t kUploadOverheadBytes = 256;

  // `idle_limit`: how long an unfinished upload waits for its next part before it is dropped.
  explicit StagedWrites(std::size_t max_bytes,
                        std::chrono::milliseconds idle_limit = std::chrono::seconds(60));
  ~StagedWrites();
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // Takes part `index` of `count` of the upload `upload` for `key`. Part 0 starts the upload
  // anew (dropping an unfinished one for the key) and fixes its name and its number of parts;
  // every later part must be the next one of that upload, with the same name and count.
  // Anything else, or a part past the memory limit, drops the upload and is refused.
  Outcome take(std::string_view key, std::string_view upload, std::int64_t index,
               std::int64_t count, std::string_view part);

  // Drops an unfinished upload for `key` (a whole write of the key replaces it).
  void drop(std::string_view key);

  // Drops the uploads whose last part came `idle_limit` or longer before `now`. Runs on its own
  // while any upload is held; tests call it with a time of their choosing.
  void drop_idle(Clock::time_point now);

  [[nodiscard]] std::size_t held_bytes() const;
  [[nodiscard]] std::size_t upload_count() const;

 private:
  struct Upload {
    std::string id;
    std::int64_t next = 0;
    std::int64_t count = 0;
    // Each part as it came: nothing is set aside for parts that may never arrive.
    std::vector<std::string> parts;
    std::size_t bytes = 0;
    Clock::time_point last_part;
  };
  using Uploads = std::unordered_map<std::string, Upload>;

  void forget(Uploads::iterator found);  // with the mutex held
  void watch_idle();

  std::size_t max_bytes_;
  std::chrono::milliseconds idle_limit_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::size_t held_ = 0;
  Uploads uploads_;
  std::thread watcher_;  // started with the first upload
};

// The program's own: one for the whole run, as the vault is.
StagedWrites& staged_writes();

}  // namespace quenby::storage
