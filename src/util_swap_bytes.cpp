// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "varn_util.h"

namespace {

std::uint16_t reversed(std::uint16_t value) { return __builtin_bswap16(value); }
std::uint32_t reversed(std::uint32_t value) { return __builtin_bswap32(value); }
std::uint64_t reversed(std::uint64_t value) { return __builtin_bswap64(value); }

template <typename Word>
void swap_word(unsigned char *bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  word = reversed(word);
  std::memcpy(bytes, &word, sizeof word);
}

// The widths that data files hold in bulk: whole elements through registers,
// in blocks of a fixed count, which a compiler may turn into vector code
// (gcc 12 at -O2 does for width 2; widths 4 and 8 stay a bswap each).
template <typename Word>
void swap_words(unsigned char *bytes, std::size_t count) {
  constexpr std::size_t block = 32;
  std::size_t i = 0;
  for (; i + block <= count; i += block) {
    unsigned char *start = bytes + i * sizeof(Word);
    for (std::size_t j = 0; j < block; ++j) {
      swap_word<Word>(start + j * sizeof(Word));
    }
  }
  for (; i < count; ++i) {
    swap_word<Word>(bytes + i * sizeof(Word));
  }
}

// Any other width, from both ends inwards. Not std::reverse: unoptimised, its
// instantiation is a global of default visibility in our objects, which an
// enclosing shared library built from our static archive would export.
void swap_any_width(unsigned char *bytes, std::size_t width,
                    std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, bytes += width) {
    for (std::size_t low = 0, high = width - 1; low < high; ++low, --high) {
      const unsigned char byte = bytes[low];
      bytes[low] = bytes[high];
      bytes[high] = byte;
    }
  }
}

}  // namespace

extern "C" void VARN_Util_swap_bytes(void *data, std::int32_t width,
                                     std::int32_t count) {
  if (width < 2 || count < 1) {
    return;  // a single byte has no order to reverse
  }
  auto *bytes = static_cast<unsigned char *>(data);
  const auto n = static_cast<std::size_t>(count);
  switch (width) {
    case 2:
      swap_words<std::uint16_t>(bytes, n);
      break;
    case 4:
      swap_words<std::uint32_t>(bytes, n);
      break;
    case 8:
      swap_words<std::uint64_t>(bytes, n);
      break;
    default:
      swap_any_width(bytes, static_cast<std::size_t>(width), n);
      break;
  }
}
