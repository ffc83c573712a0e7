// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Any 64 bytes as a pair of records: the operations that read records from
// files and peers must hold their contracts for every one of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "varn_uuid.h"

namespace {

// Makes two adjacent records from each fuzzer input and checks their text, their order and their
// byte swap. The checks are relations that must hold whatever the bytes are, so no expected output
// is stored. A broken one aborts, which the fuzzer reports as a crash.
void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

int sign(int value) { return (value > 0) - (value < 0); }

void check_text(const unsigned char *uuid) {
  constexpr std::size_t slack = 64;
  char text[VARN_UUID_TEXT_BYTES + slack];
  // The filler shows writes past the terminator, even those beyond VARN_UUID_TEXT_BYTES, which
  // land in the slack.
  std::memset(text, '#', sizeof text);
  VARN_Uuid_sprint(uuid, text);

  const std::size_t length = std::strlen(text);
  require(length <= VARN_UUID_TEXT_BYTES - 1);
  for (std::size_t i = length + 1; i < sizeof text; ++i) {
    require(text[i] == '#');
  }

  std::int32_t random = 0;
  std::memcpy(&random, uuid, sizeof random);
  char *end = nullptr;
  // The text must open with the random number in decimal and then a hyphen: for -5, strtol takes
  // "-5" and stops at the next '-'.
  require(std::strtol(text, &end, 10) == random && *end == '-');
}

void check_order(const unsigned char *a, const unsigned char *b) {
  const int ab = sign(VARN_Uuid_compare(a, b));
  require(ab == -sign(VARN_Uuid_compare(b, a)));
  require((ab == 0) == (VARN_Uuid_is_equal(a, b) == 1));
  require(VARN_Uuid_compare(a, a) == 0 && VARN_Uuid_is_equal(a, a) == 1);
}

void check_swap(const unsigned char *uuid) {
  VARN_Uuid swapped;
  VARN_Uuid_copy(uuid, swapped);
  require(VARN_Uuid_is_equal(uuid, swapped) == 1);
  VARN_Uuid_swap_bytes(swapped);
  // The name is plain bytes without a byte order, so a single swap must leave it alone.
  require(std::memcmp(swapped + VARN_UUID_NAME_OFFSET,
                      uuid + VARN_UUID_NAME_OFFSET, VARN_UUID_NAME_BYTES) == 0);
  VARN_Uuid_swap_bytes(swapped);
  require(VARN_Uuid_is_equal(uuid, swapped) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  unsigned char pair[2 * VARN_UUID_BYTES] = {};
  // Short input leaves the rest zero and long input is cut: 10 bytes fill the start of a, and b is
  // all zeros.
  std::memcpy(pair, data, size < sizeof pair ? size : sizeof pair);
  const unsigned char *a = pair;
  const unsigned char *b = pair + VARN_UUID_BYTES;

  check_text(a);
  check_text(b);
  check_order(a, b);
  check_swap(a);
  check_swap(b);
  return 0;
}
