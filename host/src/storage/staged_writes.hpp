#pragma once
// A large value sent in parts: the page sends a long text as several writes of one key, so no
// single message (and no single task of the page) carries tens of megabytes. The parts are held
// here, in memory only, until the last one arrives; then the whole text is written as one value.
// Nothing reaches the vault before the last part, so a write cut short leaves the old value.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quenby::storage {

class StagedWrites {
 public:
  // What a part leaves to do: nothing yet, or the whole text to write now.
  struct Outcome {
    bool accepted = false;
    std::optional<std::string> complete;
  };

  explicit StagedWrites(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  // Takes part `index` of `count` of the upload `upload` for `key`. Part 0 starts the upload
  // anew (dropping an unfinished one for the key); every later part must follow the one before
  // in the same upload. Anything out of order, or past the memory limit, drops the upload and
  // is refused.
  Outcome take(std::string_view key, std::string_view upload, std::int64_t index,
               std::int64_t count, std::string_view part);

  // Drops an unfinished upload for `key` (a whole write of the key replaces it).
  void drop(std::string_view key);

  [[nodiscard]] std::size_t held_bytes() const;

 private:
  struct Upload {
    std::string id;
    std::int64_t next = 0;
    std::string text;
  };

  std::size_t max_bytes_;
  mutable std::mutex mutex_;
  std::size_t held_ = 0;
  std::unordered_map<std::string, Upload> uploads_;
};

// The program's own: one for the whole run, as the vault is.
StagedWrites& staged_writes();

}  // namespace quenby::storage
