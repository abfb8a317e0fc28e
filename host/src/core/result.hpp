#pragma once
// A small result type: a value or a failure. Failures carry either a sentence meant for the
// user or an argument error produced while decoding a command's arguments. Nothing in the
// host throws across a module edge; operations return one of these instead.

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quenby {

enum class FailureKind {
  sentence,       // a complete sentence for the user
  bad_arguments,  // the command's argument object did not fit its declaration
};

struct Failure {
  FailureKind kind = FailureKind::sentence;
  std::string message;

  friend bool operator==(const Failure&, const Failure&) = default;
};

struct Unexpected {
  Failure failure;
};

inline Unexpected fail(std::string sentence) {
  return Unexpected{Failure{FailureKind::sentence, std::move(sentence)}};
}
inline Unexpected fail(Failure failure) { return Unexpected{std::move(failure)}; }
inline Unexpected bad_arguments(std::string message) {
  return Unexpected{Failure{FailureKind::bad_arguments, std::move(message)}};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
  Result(Unexpected u) : state_(std::in_place_index<1>, std::move(u.failure)) {}  // NOLINT

  template <class U>
    requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::decay_t<U>, Result> &&
             !std::is_same_v<std::decay_t<U>, Unexpected> && !std::is_same_v<std::decay_t<U>, T>)
  Result(U&& value) : state_(std::in_place_index<0>, T(std::forward<U>(value))) {}  // NOLINT

  [[nodiscard]] bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { assert(has_value()); return std::get<0>(state_); }
  const T& value() const& { assert(has_value()); return std::get<0>(state_); }
  T&& value() && { assert(has_value()); return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Failure& error() const { assert(!has_value()); return std::get<1>(state_); }
  Failure& error() { assert(!has_value()); return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Unexpected u) : failure_(std::move(u.failure)), ok_(false) {}  // NOLINT

  [[nodiscard]] bool has_value() const { return ok_; }
  explicit operator bool() const { return ok_; }
  void value() const { assert(ok_); }
  const Failure& error() const { assert(!ok_); return failure_; }

 private:
  Failure failure_;
  bool ok_ = true;
};

inline Result<void> ok() { return {}; }

}  // namespace quenby

#define QUENBY_CONCAT_INNER_(a, b) a##b
#define QUENBY_CONCAT_(a, b) QUENBY_CONCAT_INNER_(a, b)

// Early return on failure: `auto v = QUENBY_TRY(expr);` (GCC/Clang statement expression).
// Each use gets its own variable name, so uses can nest.
#define QUENBY_TRY(...) QUENBY_TRY_AS_(QUENBY_CONCAT_(quenby_try_, __COUNTER__), __VA_ARGS__)
#define QUENBY_TRY_AS_(var, ...)                         \
  ({                                                     \
    auto var = (__VA_ARGS__);                            \
    if (!var) {                                          \
      return ::quenby::fail(std::move(var.error()));     \
    }                                                    \
    std::move(var).value();                              \
  })

#define QUENBY_CHECK(...) QUENBY_CHECK_AS_(QUENBY_CONCAT_(quenby_check_, __COUNTER__), __VA_ARGS__)
#define QUENBY_CHECK_AS_(var, ...)                       \
  do {                                                   \
    auto var = (__VA_ARGS__);                            \
    if (!var) {                                          \
      return ::quenby::fail(std::move(var.error()));     \
    }                                                    \
  } while (false)
