#pragma once
// A value or the text of what went wrong. Readers of outside data (documents, files) return one
// in place of throwing.
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <typename T>
class Result {
 public:
  static Result Ok(T value) { return Result(std::move(value)); }
  static Result Fail(std::string error) {
    Result r;
    r.error_ = std::move(error);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Empty when ok().
  const std::string& error() const { return error_; }

 private:
  Result() = default;
  explicit Result(T value) : value_(std::move(value)) {}
  std::optional<T> value_;
  std::string error_;
};

template <>
class Result<void> {
 public:
  static Result Ok() { return Result(); }
  static Result Fail(std::string error) {
    Result r;
    r.error_ = std::move(error);
    r.ok_ = false;
    return r;
  }
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

using Status = Result<void>;

}  // namespace engine
