/*
 * Decodes primitive fields from a borrowed byte span by moving pos_ forward. Bytes are claimed
 * through Need before the cursor passes them, which keeps pos_ within the span and stops
 * Remaining() from wrapping below zero. Val and SkipVal walk the same layout, one building the
 * value and one only checking it, so a change to a kind's encoding belongs in both and in
 * WireWriter::Val.
 */
#include "engine/net/rooms/WireReader.h"

#include <cstring>

namespace engine::rooms {

bool WireReader::Need(std::size_t n) {
  if (!ok_ || Remaining() < n) {
    ok_ = false;
    return false;
  }
  return true;
}

void WireReader::Advance(std::size_t n) {
  if (Need(n)) pos_ += n;
}

std::uint8_t WireReader::U8() {
  if (!Need(1)) return 0;
  return bytes_[pos_++];
}

bool WireReader::Bool() {
  const std::uint8_t b = U8();
  // Only 0 and 1 are accepted, so each bool has a single encoding.
  if (b > 1) Fail();
  return b == 1;
}

std::uint32_t WireReader::U32() {
  if (!Need(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
  return v;
}

// Seven bits per byte, lowest group first, with the top bit meaning more follow: AC 02 gives 0x2C
// + (2 << 7) = 300.
std::uint64_t WireReader::VarU() {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (!Need(1)) return 0;
    const std::uint8_t b = bytes_[pos_++];
    // The tenth byte has room for bit 63 alone, so a larger value or a continuation bit fails.
    if (shift == 63 && b > 1) break;  // more than 64 bits
    v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return v;
  }
  ok_ = false;
  return 0;
}

float WireReader::F32() {
  const std::uint32_t bits = U32();
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::size_t WireReader::Count() {
  const std::uint64_t n = VarU();
  if (!ok_ || n > kMaxListEntries || n > Remaining()) {
    ok_ = false;
    return 0;
  }
  return static_cast<std::size_t>(n);
}

std::string WireReader::Str() {
  const std::uint64_t n = VarU();
  // The limit is tested on the 64-bit length before the cast, so a huge length cannot shrink into
  // a plausible one where size_t is narrower.
  if (!ok_ || n > kMaxStringBytes || !Need(static_cast<std::size_t>(n))) {
    ok_ = false;
    return {};
  }
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(n));
  pos_ += static_cast<std::size_t>(n);
  return s;
}

void WireReader::SkipVal() {
  const std::uint8_t kind = U8();
  if (!ok_) return;
  switch (static_cast<ValueKind>(kind)) {
    case ValueKind::Nil: return;
    case ValueKind::Bool: Bool(); return;
    // Undoing the zig-zag cannot fail, so checking the varint is enough.
    case ValueKind::Int: VarU(); return;
    case ValueKind::Float: Advance(4); return;
    case ValueKind::String: {
      const std::uint64_t n = VarU();
      if (!ok_ || n > kMaxStringBytes || !Need(static_cast<std::size_t>(n))) {
        ok_ = false;
        return;
      }
      pos_ += static_cast<std::size_t>(n);
      return;
    }
    case ValueKind::Vec3: Advance(12); return;
    case ValueKind::Quat: Advance(16); return;
  }
  ok_ = false;
}

bool WireReader::SkipValues() {
  const std::size_t count = Count();
  for (std::size_t i = 0; i < count && ok_; ++i) SkipVal();
  return ok_;
}

Value WireReader::Val() {
  const std::uint8_t kind = U8();
  if (!ok_) return {};
  switch (static_cast<ValueKind>(kind)) {
    case ValueKind::Nil: return std::monostate{};
    case ValueKind::Bool: return Bool();
    case ValueKind::Int: return VarI();
    case ValueKind::Float: return F32();
    case ValueKind::String: return Str();
    case ValueKind::Vec3: {
      Vec3 p;
      (*this)(p);
      return p;
    }
    case ValueKind::Quat: {
      Quat q;
      (*this)(q);
      return q;
    }
  }
  // A kind byte past Quat, such as 7, has no known length, so nothing after it could be located;
  // the whole read fails.
  ok_ = false;
  return {};
}

}  // namespace engine::rooms
