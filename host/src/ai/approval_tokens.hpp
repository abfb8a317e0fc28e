#pragma once
// Single-use approval tokens: the interface asks for one right before it sends a request the
// user approved, and the gateway refuses to send anything without a matching, fresh token.
// The map lives in memory only; a restart forgets every token.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.hpp"

namespace quenby::ai {

inline constexpr std::chrono::seconds kApprovalTokenLifetime{300};
inline constexpr std::size_t kApprovalTokenBytes = 32;
inline constexpr std::size_t kMaxRequestIdBytes = 256;

struct ApprovalToken {
  std::string request_id;  // exactly as received, not trimmed
  std::chrono::steady_clock::time_point expires_at;
};

class AiApprovalTokens {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using RandomSource = std::function<std::optional<std::vector<std::uint8_t>>(std::size_t)>;

  // The monotonic clock and the operating system's random source.
  AiApprovalTokens();
  // For tests: a clock that can be moved forward and a random source that can fail.
  explicit AiApprovalTokens(Clock clock, RandomSource random = {});

  AiApprovalTokens(const AiApprovalTokens&) = delete;
  AiApprovalTokens& operator=(const AiApprovalTokens&) = delete;

  // A new 43-character token bound to `request_id`, valid for 300 seconds.
  Result<std::string> create_approval_token(std::string_view request_id);
  // Uses the token up whatever the outcome; succeeds only for a live token of this request id.
  Result<void> consume_approval_token(std::string_view request_id, std::string_view token);

  // Live and expired entries still held (expired ones go at the next use).
  [[nodiscard]] std::size_t size() const;

 private:
  void prune_locked(std::chrono::steady_clock::time_point now);

  Clock clock_;
  RandomSource random_;
  mutable std::mutex mutex_;
  bool unusable_ = false;  // an earlier holder failed while holding the lock
  std::unordered_map<std::string, ApprovalToken> tokens_;
};

}  // namespace quenby::ai
