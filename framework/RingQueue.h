#pragma once
// A first-in first-out queue on one growing buffer: pushing and popping move two indices, and the
// buffer only grows (doubling) when it is full, so a queue that has reached its working size
// allocates nothing more.
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class RingQueue {
 public:
  explicit RingQueue(size_t capacity = 0) : items_(capacity) {}

  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  size_t capacity() const { return items_.size(); }

  void push(T value) {
    if (count_ == items_.size()) Grow();
    items_[(head_ + count_) % items_.size()] = std::move(value);
    ++count_;
  }
  // The oldest element; the queue must not be empty.
  T& front() { return items_[head_]; }
  const T& front() const { return items_[head_]; }
  // The i-th oldest element.
  T& at(size_t i) { return items_[(head_ + i) % items_.size()]; }
  // Removes and returns the oldest element; the queue must not be empty.
  T pop() {
    T value = std::move(items_[head_]);
    items_[head_] = T{};
    head_ = (head_ + 1) % items_.size();
    --count_;
    return value;
  }
  // Removes the elements `gone` holds for, the others kept in their order (no heap call).
  template <typename Pred>
  void erase_if(Pred gone) {
    for (size_t n = count_; n-- > 0;) {
      T value = pop();
      if (!gone(value)) push(std::move(value));
    }
  }
  // Room for `room` elements at once, the queue's order kept.
  void reserve(size_t room) {
    if (room > items_.size()) Resize(room);
  }
  void clear() {
    while (!empty()) pop();
    head_ = 0;
  }

 private:
  void Grow() { Resize(items_.empty() ? 4 : items_.size() * 2); }
  void Resize(size_t room) {
    std::vector<T> bigger(room);
    for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(at(i));
    items_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<T> items_;
  size_t head_ = 0;
  size_t count_ = 0;
};
