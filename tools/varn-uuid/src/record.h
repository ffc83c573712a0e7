/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// One identifier as the program holds it, the order in which equal ones
// come together, and the key that sends equal ones to the same rank. Inline,
// as the sort and the counting compare millions of them. No MPI, so that
// the analysis, which counts them, needs none either.
#ifndef VARN_UUID_TOOL_RECORD_H
#define VARN_UUID_TOOL_RECORD_H

#include <cstdint>
#include <cstring>

#include "varn_uuid.h"

namespace varn_uuid_tool {

struct Record {
  VARN_Uuid bytes;
};

// The 8 bytes of a record from at on as a number, the first the most
// significant: numbers that order as the bytes do, on either byte order.
inline std::uint64_t word_at(const Record &record, int at) {
  std::uint64_t word = 0;
  std::memcpy(&word, record.bytes + at, sizeof word);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  word = __builtin_bswap64(word);
#endif
  return word;
}

// The order of VARN_Uuid_compare: that of the 32 bytes, the first the most
// significant.
inline bool before(const Record &a, const Record &b) {
  for (int at = 0; at < VARN_UUID_BYTES; at += 8) {
    const std::uint64_t x = word_at(a, at);
    const std::uint64_t y = word_at(b, at);
    if (x != y) {
      return x < y;
    }
  }
  return false;
}

// All 32 bytes equal.
inline bool same(const Record &a, const Record &b) {
  return std::memcmp(a.bytes, b.bytes, VARN_UUID_BYTES) == 0;
}

// A number of all 32 bytes, the same on hosts of either byte order, whose
// high bits spread records evenly however few of their bytes differ: equal
// records have equal keys.
inline std::uint64_t key_of(const Record &record) {
  std::uint64_t key = word_at(record, 0) * 0x9e3779b97f4a7c15ULL +
                      word_at(record, 8) * 0xc2b2ae3d27d4eb4fULL +
                      word_at(record, 16) * 0x165667b19e3779f9ULL +
                      word_at(record, 24) * 0x27d4eb2f165667c5ULL;
  key ^= key >> 32;
  key *= 0xd6e8feb86659fd93ULL;
  key ^= key >> 29;
  return key;
}

}  // namespace varn_uuid_tool

#endif
