/*
 * Encodes primitive fields by appending to bytes_, in the layouts WireReader.cpp decodes. Lengths
 * are not bounded here, while WireReader::Str refuses strings over kMaxStringBytes.
 */
#include "engine/net/rooms/WireWriter.h"

#include <cstring>

namespace engine::rooms {

void WireWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WireWriter::VarU(std::uint64_t v) {
  // 300 is 0x12C: AC goes out first (low seven bits plus the continuation bit), then 02. Zero
  // skips the loop and still takes one byte.
  while (v >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(v));
}

void WireWriter::F32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

void WireWriter::Str(const std::string& s) {
  VarU(s.size());
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void WireWriter::Val(const Value& v) {
  // The kind byte is the variant's index, so reordering the alternatives of Value changes the wire
  // format.
  U8(static_cast<std::uint8_t>(KindOf(v)));
  struct Visitor {
    WireWriter& w;
    void operator()(std::monostate) const {}
    void operator()(bool b) const { w.U8(b ? 1 : 0); }
    void operator()(std::int64_t i) const { w.VarI(i); }
    void operator()(float f) const { w.F32(f); }
    void operator()(const std::string& s) const { w.Str(s); }
    void operator()(const Vec3& p) const { w.F32(p.x), w.F32(p.y), w.F32(p.z); }
    void operator()(const Quat& q) const { w.F32(q.x), w.F32(q.y), w.F32(q.z), w.F32(q.w); }
  };
  std::visit(Visitor{*this}, v);
}

}  // namespace engine::rooms
