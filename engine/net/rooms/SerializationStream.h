#pragma once
#include <cstddef>
#include <utility>

#include "engine/net/rooms/Value.h"

namespace engine::rooms {

// One record of an object stream. The owner writes values with SendNext;
// every other copy reads them back in the same order with ReceiveNext.
class SerializationStream {
 public:
  static SerializationStream ForWriting() { return SerializationStream(true, {}); }
  static SerializationStream ForReading(Values values) { return SerializationStream(false, std::move(values)); }

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }

  template <class T>
  void SendNext(T&& v) {
    values_.emplace_back(std::forward<T>(v));
  }
  // The next value, or nil once the record is used up.
  Value ReceiveNext() { return read_ < values_.size() ? values_[read_++] : Value{}; }
  std::size_t Count() const { return values_.size(); }

  const Values& AllValues() const { return values_; }
  Values TakeValues() { return std::move(values_); }

 private:
  SerializationStream(bool writing, Values values) : writing_(writing), values_(std::move(values)) {}

  bool writing_;
  Values values_;
  std::size_t read_ = 0;
};

}  // namespace engine::rooms
