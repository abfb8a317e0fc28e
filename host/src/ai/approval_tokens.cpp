/*
 * Issues and redeems single-use tokens kept in a map from token text to the bound request id and
 * expiry, all guarded by one mutex. Both create and consume prune expired entries first, using a
 * single reading of the clock per call. If anything throws while the map is being changed, the
 * object latches unusable and refuses every later create and consume.
 */
#include "ai/approval_tokens.hpp"

#include "core/base64.hpp"
#include "core/random.hpp"
#include "core/text.hpp"

namespace quenby::ai {
namespace {

constexpr std::string_view kCouldNotPrepare = "Quenby could not prepare this approval.";
constexpr std::string_view kCouldNotVerify = "Quenby could not verify this approval.";
constexpr std::string_view kNeedsFreshApproval =
    "This AI request needs a fresh approval before it can be sent.";

}  // namespace

AiApprovalTokens::AiApprovalTokens()
    : AiApprovalTokens([] { return std::chrono::steady_clock::now(); }) {}

AiApprovalTokens::AiApprovalTokens(Clock clock, RandomSource random)
    : clock_(std::move(clock)), random_(random ? std::move(random) : RandomSource(random_bytes)) {}

// A token lives strictly less than its lifetime: at the expiry instant it is already gone.
void AiApprovalTokens::prune_locked(std::chrono::steady_clock::time_point now) {
  std::erase_if(tokens_, [now](const auto& entry) { return entry.second.expires_at <= now; });
}

Result<std::string> AiApprovalTokens::create_approval_token(std::string_view request_id) {
  // Ids are UUIDs; a longer one would only be memory held for five minutes.
  if (trim(request_id).empty() || request_id.size() > kMaxRequestIdBytes) {
    return fail(std::string(kCouldNotPrepare));
  }
  // Random bytes are drawn before the lock is taken. 32 bytes encode to 43 unpadded base64url
  // characters: 256 bits at 6 bits each, rounded up.
  const auto bytes = random_(kApprovalTokenBytes);
  if (!bytes || bytes->size() != kApprovalTokenBytes) return fail(std::string(kCouldNotPrepare));
  std::string token = base64::encode_url_unpadded(*bytes);

  const std::lock_guard lock(mutex_);
  if (unusable_) return fail(std::string(kCouldNotPrepare));
  try {
    const auto now = clock_();
    prune_locked(now);
    // insert_or_assign means a repeated token text would replace the earlier entry rather than
    // fail.
    tokens_.insert_or_assign(token,
                             ApprovalToken{std::string(request_id), now + kApprovalTokenLifetime});
  } catch (...) {
    // The map may be half-changed; refuse every later use rather than trust it.
    unusable_ = true;
    return fail(std::string(kCouldNotPrepare));
  }
  return token;
}

Result<void> AiApprovalTokens::consume_approval_token(std::string_view request_id,
                                                      std::string_view token) {
  const std::lock_guard lock(mutex_);
  if (unusable_) return fail(std::string(kCouldNotVerify));
  try {
    const auto now = clock_();
    prune_locked(now);
    const auto it = tokens_.find(std::string(token));
    if (it == tokens_.end()) return fail(std::string(kNeedsFreshApproval));
    // The entry is moved out before erase, which invalidates the iterator.
    const ApprovalToken entry = std::move(it->second);
    tokens_.erase(it);  // used up, whatever follows
    // A token presented with the wrong request id has already been erased above, so a mismatched
    // attempt spends it.
    if (entry.expires_at <= now || entry.request_id != request_id) {
      return fail(std::string(kNeedsFreshApproval));
    }
  } catch (...) {
    unusable_ = true;
    return fail(std::string(kCouldNotVerify));
  }
  return ok();
}

std::size_t AiApprovalTokens::size() const {
  const std::lock_guard lock(mutex_);
  return tokens_.size();
}

}  // namespace quenby::ai
