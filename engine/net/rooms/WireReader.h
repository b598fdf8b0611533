#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/net/rooms/Value.h"
#include "engine/net/rooms/WireLimits.h"

namespace engine::rooms {

// Reads what WireWriter wrote. Every read is checked against the bytes left;
// the first failure latches and every later read yields zero values, so a
// decoder runs to its end and then asks Ok().
class WireReader {
 public:
  static constexpr bool kReading = true;

  explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  std::uint32_t U32();
  std::uint64_t VarU();
  std::int64_t VarI() {
    const std::uint64_t u = VarU();
    return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
  }
  float F32();
  std::string Str();
  Value Val();
  // Checks one value as Val() would, without building it.
  void SkipVal();
  // Checks a list of values; true when it is whole.
  bool SkipValues();
  bool Bool();

  template <class T>
  void operator()(T& field) {
    if constexpr (std::is_same_v<T, bool>) {
      field = Bool();
    } else if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      const std::uint64_t raw = VarU();
      if (raw > static_cast<std::uint64_t>(static_cast<U>(~U{0}) & 0xffffffffu)) Fail();
      field = static_cast<T>(static_cast<U>(raw));
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
      field = U8();
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
      field = U32();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      const std::int64_t v = VarI();
      if (v < INT32_MIN || v > INT32_MAX) Fail();
      field = ok_ ? static_cast<std::int32_t>(v) : 0;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      field = VarI();
    } else if constexpr (std::is_same_v<T, float>) {
      field = F32();
    } else if constexpr (std::is_same_v<T, std::string>) {
      field = Str();
    } else if constexpr (std::is_same_v<T, Value>) {
      field = Val();
    } else if constexpr (std::is_same_v<T, Vec3>) {
      field.x = F32(), field.y = F32(), field.z = F32();
    } else if constexpr (std::is_same_v<T, Quat>) {
      field.x = F32(), field.y = F32(), field.z = F32(), field.w = F32();
    } else if constexpr (std::is_same_v<T, Properties>) {
      field.clear();
      const std::size_t count = Count();
      for (std::size_t i = 0; i < count && ok_; ++i) {
        std::string key = Str();
        Value value = Val();
        if (!field.emplace(std::move(key), std::move(value)).second) Fail();  // duplicate key
      }
    } else {
      ReadCompound(field);
    }
  }

  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  std::size_t Position() const { return pos_; }
  void Fail() { ok_ = false; }

 private:
  // A list length: each entry takes at least one byte, so a count beyond the
  // bytes left is a lie and fails before anything is allocated.
  std::size_t Count();

  template <class T>
  void ReadCompound(std::vector<T>& list) {
    list.clear();
    const std::size_t count = Count();
    for (std::size_t i = 0; i < count && ok_; ++i) (*this)(list.emplace_back());
  }
  template <class T>
  void ReadCompound(T& message) {
    message.Visit(*this);
  }

  bool Need(std::size_t n);
  void Advance(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace engine::rooms
