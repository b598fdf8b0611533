/*
 * Builds a packet in a growing buffer, picking each field's encoding from its type at compile
 * time. A message passed to operator() reaches WriteCompound, whose Visit call hands the fields
 * back to operator() until only primitives remain. The order of fields in Visit is therefore the
 * order on the wire.
 */
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/net/rooms/Value.h"

namespace engine::rooms {

// Appends little-endian fields to a byte buffer. Messages describe their
// fields once in a Visit(archive) member; the writer and the reader both walk it.
class WireWriter {
 public:
  static constexpr bool kReading = false;

  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U32(std::uint32_t v);
  void VarU(std::uint64_t v);
  // Zig-zag keeps small negatives short: 0, -1, 1 become 0, 1, 2, and -64 becomes 127, still one
  // byte. v >> 63 is all ones for a negative number, which flips the shifted bits.
  void VarI(std::int64_t v) { VarU((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void F32(float v);
  void Str(const std::string& s);
  void Val(const Value& v);
  // Adds no length prefix, so the reading side must know the size by other means.
  void Raw(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  // Fields come by non-const reference, as in WireReader, because one Visit serves both
  // directions.
  template <class T>
  void operator()(T& field) {
    if constexpr (std::is_same_v<T, bool>) {
      U8(field ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
      VarU(static_cast<std::uint64_t>(field));
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
      U8(field);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
      U32(field);
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
      VarI(field);
    } else if constexpr (std::is_same_v<T, float>) {
      F32(field);
    } else if constexpr (std::is_same_v<T, std::string>) {
      Str(field);
    } else if constexpr (std::is_same_v<T, Value>) {
      Val(field);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      F32(field.x), F32(field.y), F32(field.z);
    } else if constexpr (std::is_same_v<T, Quat>) {
      F32(field.x), F32(field.y), F32(field.z), F32(field.w);
    } else if constexpr (std::is_same_v<T, Properties>) {
      // The map iterates in key order with unique keys, which suits the reader: it fails on a
      // duplicate.
      VarU(field.size());
      for (auto& [key, value] : field) {
        Str(key);
        Val(value);
      }
    } else {
      WriteCompound(field);
    }
  }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Moves the buffer out, so call it once, after the last write.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  // The more specialised overload, so vectors land here and other compound types go to Visit.
  template <class T>
  void WriteCompound(std::vector<T>& list) {
    VarU(list.size());
    for (T& entry : list) (*this)(entry);
  }
  template <class T>
  void WriteCompound(T& message) {
    message.Visit(*this);
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::rooms
