/*
 * Computes CRC-32C by one of two routes with equal results: the processor's instruction, eight
 * bytes at a time, where an x86-64 processor has it, otherwise a table, one byte at a time. Both
 * helpers take and return the raw running value; Crc32c supplies the all-ones start and the final
 * inversion, so an empty buffer gives 0.
 */
#include "qt/crc32c.h"

#include <array>
#include <cstring>

namespace korvo::cef {
namespace {

quint32 TableCrc(quint32 crc, const char* data, qint64 size) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> entries{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 value = i;
      // Bits leave at the low end, so the polynomial stands in its bit-reversed form.
      for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ ((value & 1) ? 0x82F63B78u : 0);
      entries[i] = value;
    }
    return entries;
  }();
  for (qint64 i = 0; i < size; ++i) crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
  return crc;
}

#if defined(__x86_64__)
// SSE 4.2's crc32 instruction computes exactly this polynomial.
__attribute__((target("sse4.2"))) quint32 InstructionCrc(quint32 crc, const char* data,
                                                          qint64 size) {
  quint64 wide = crc;
  for (; size >= 8; data += 8, size -= 8) {
    quint64 word;
    // The data may start at any address, so the word is copied out rather than read in place.
    std::memcpy(&word, data, 8);
    wide = __builtin_ia32_crc32di(wide, word);
  }
  crc = quint32(wide);
  for (; size > 0; ++data, --size) crc = __builtin_ia32_crc32qi(crc, quint8(*data));
  return crc;
}

bool HasCrcInstruction() {
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
}
#endif

}  // namespace

quint32 Crc32c(const char* data, qint64 size) {
#if defined(__x86_64__)
  if (HasCrcInstruction()) return InstructionCrc(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
#endif
  return TableCrc(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}

}  // namespace korvo::cef
