// Parted writes in any order, with any part number, count and upload name: the held uploads
// match a plain model of the rules at every step, a finished upload hands back exactly its
// parts joined, and what is held never passes the limit.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "storage/staged_writes.hpp"

namespace {

using quenby::storage::StagedWrites;

// A small limit lets short fuzz inputs reach the point where the held bytes would pass it.
constexpr std::size_t kLimit = 2048;

// One upload as the model holds it: its name, its part count, the index it expects next and the
// parts joined so far.
struct Held {
  std::string id;
  std::int64_t count = 0;
  std::int64_t next = 0;
  std::string text;
};

struct Model {
  std::map<std::string, Held> uploads;

  // Must match StagedWrites::held_bytes exactly: each upload costs its key, its name, its text and
  // a fixed overhead.
  [[nodiscard]] std::size_t held() const {
    std::size_t total = 0;
    for (const auto& [key, upload] : uploads) {
      total +=
          key.size() + upload.id.size() + upload.text.size() + StagedWrites::kUploadOverheadBytes;
    }
    return total;
  }

  // What the rules say a part leads to: refused, held, or the whole text.
  StagedWrites::Outcome take(const std::string& key, const std::string& id, std::int64_t index,
                             std::int64_t count, const std::string& part) {
    // Any invalid part discards the key's current upload as well as being refused.
    const bool valid = index >= 0 && count >= 1 && index < count && !id.empty() &&
                       id.size() <= StagedWrites::kMaxUploadNameBytes;
    if (!valid) {
      uploads.erase(key);
      return {};
    }
    // Part 0 always restarts the upload, and the old upload is dropped before room is checked. For
    // example, with nothing else held, key "norv.x" (6), name "u1" (2) and a 400-byte part fit if
    // 408 plus the overhead is at most 2048.
    if (index == 0) {
      uploads.erase(key);
      if (held() + key.size() + id.size() + part.size() + StagedWrites::kUploadOverheadBytes >
          kLimit) {
        return {};
      }
      uploads[key] = Held{.id = id, .count = count, .next = 0, .text = {}};
    } else {
      const auto found = uploads.find(key);
      if (found == uploads.end()) return {};
      // A later part must carry the same name and count and be exactly the next index. Any
      // mismatch, or too little room, drops the whole upload.
      if (found->second.id != id || found->second.count != count || found->second.next != index ||
          held() + part.size() > kLimit) {
        uploads.erase(found);
        return {};
      }
    }
    Held& upload = uploads[key];
    upload.text += part;
    upload.next = index + 1;
    // An unfinished upload is accepted with no text handed back.
    if (upload.next < count) return {.accepted = true, .complete = std::nullopt};
    // The last part hands back every part joined and frees the upload.
    std::string whole = std::move(upload.text);
    uploads.erase(key);
    return {.accepted = true, .complete = std::move(whole)};
  }
};

// The counts include 0, -1 and ones too large ever to finish.
std::int64_t pick_count(std::uint8_t b) {
  static constexpr std::int64_t kCounts[] = {
      0, 1, 2, 3, 5, -1, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::max()};
  return kCounts[b % (sizeof kCounts / sizeof kCounts[0])];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string kKeys[] = {"norv.entries.v1", "norv.entryDrafts.v1", "norv.x"};
  // The names include an empty one and ones of 64 and 65 bytes, probing the name-length rule.
  static const std::string kNames[] = {"u1", "u2", std::string(65, 'n'), "", std::string(64, 'm')};
  StagedWrites staged(kLimit);
  Model model;
  std::size_t at = 0;
  // Past the end of the input, reads give 0, so the last operation still gets all its fields.
  const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    const std::uint8_t op = next();
    const std::string& key = kKeys[next() % 3];
    switch (op % 6) {
      case 0:
        staged.drop(key);
        model.uploads.erase(key);
        break;
      case 1:
        // An idle cutoff an hour ahead is treated as covering every upload, so the model drops
        // them all.
        staged.drop_idle(StagedWrites::Clock::now() + std::chrono::hours(1));
        model.uploads.clear();
        break;
      default: {
        const std::string& name = kNames[next() % 5];
        // Indices run from -1 to 6, so negative and too large indices are also tried.
        const std::int64_t index = static_cast<std::int64_t>(next() % 8) - 1;
        const std::int64_t count = pick_count(next());
        // Parts are 0 to 1020 bytes, in steps of 4.
        const std::string part(static_cast<std::size_t>(next()) * 4,
                               static_cast<char>('a' + op % 26));
        const auto got = staged.take(key, name, index, count, part);
        const auto expected = model.take(key, name, index, count, part);
        if (got.accepted != expected.accepted || got.complete != expected.complete) std::abort();
      }
    }
    // After every operation, the held bytes and upload count must match the model and stay within
    // the limit.
    if (staged.held_bytes() != model.held() || staged.held_bytes() > kLimit ||
        staged.upload_count() != model.uploads.size()) {
      std::abort();
    }
  }
  return 0;
}
