// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "record_fields.h"
#include "varn_util.h"
#include "varn_uuid.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One call over the twelve-byte buffer. Bytes past width * count are expected to keep their
// values, so a row also shows where the swap has to stop.
struct SwapCase {
  const char *label;
  std::int32_t width;
  std::int32_t count;
  Bytes expected;  // the buffer 1, 2, ..., 12 afterwards
};

void PrintTo(const SwapCase &c, std::ostream *os) { *os << c.label; }

// Width 2 and count 3 cover six bytes: 1, 2 becomes 2, 1, and so on up to 6, 5, while 7 to 12
// stay. From WidthOne on, the rows expect an unchanged buffer: one-byte elements have nothing to
// reverse, and a zero or negative width or count means no work.
const SwapCase swap_cases[] = {
    {"WidthTwo", 2, 3, {2, 1, 4, 3, 6, 5, 7, 8, 9, 10, 11, 12}},
    {"WidthThree", 3, 2, {3, 2, 1, 6, 5, 4, 7, 8, 9, 10, 11, 12}},
    {"WidthFour", 4, 3, {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}},
    {"WidthEight", 8, 1, {8, 7, 6, 5, 4, 3, 2, 1, 9, 10, 11, 12}},
    {"WidthTwelve", 12, 1, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    {"WidthOne", 1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"CountZero", 4, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"NegativeCount", 4, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"WidthZero", 0, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"NegativeWidth", -4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
};

class UtilSwapBytes : public testing::TestWithParam<SwapCase> {};

// At an odd address, so no width gets an aligned element.
TEST_P(UtilSwapBytes, ReversesEachElementInPlace) {
  unsigned char storage[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  VARN_Util_swap_bytes(storage + 1, GetParam().width, GetParam().count);
  EXPECT_EQ(Bytes(storage + 1, storage + 13), GetParam().expected);
  // The byte just before the buffer: a swap that began too early would change it.
  EXPECT_EQ(storage[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Util, UtilSwapBytes, testing::ValuesIn(swap_cases),
                         [](const testing::TestParamInfo<SwapCase> &info) {
                           return std::string(info.param.label);
                         });

// Long runs go through whole blocks of elements and then the rest.
TEST(UtilSwapBytesInBulk, ReversesEveryElementOfEachWidth) {
  // With 100 elements the runs are 200, 400 and 800 bytes long, plus one leading byte that the
  // call is not given.
  for (const std::int32_t width : {2, 4, 8}) {
    const std::int32_t count = 100;
    Bytes data(static_cast<std::size_t>(width * count) + 1);
    for (std::size_t i = 0; i < data.size(); ++i) {
      // The values wrap modulo 256, and as 7 is odd they repeat only after 256 bytes. The bytes
      // within an element therefore all differ, and one left unreversed shows.
      data[i] = static_cast<unsigned char>(i * 7);
    }
    Bytes expected = data;
    // The expected bytes come from std::reverse on one element at a time. It starts at index 1, as
    // the call does, so the leading byte is expected unchanged.
    for (unsigned char *at = expected.data() + 1;
         at + width <= expected.data() + expected.size(); at += width) {
      std::reverse(at, at + width);
    }
    VARN_Util_swap_bytes(data.data() + 1, width, count);
    EXPECT_EQ(data, expected) << "width " << width;
  }
}

TEST(UuidSwapBytes, ReversesTheNumericFieldsAndLeavesTheName) {
  const record::Bytes before = record::make(1, 1.0, "node3");
  record::Bytes uuid = before;
  VARN_Uuid_swap_bytes(uuid.data());

  // Each pair is one value in both byte orders: the int 1, and the double 1.0, which is
  // 0x3FF0000000000000. The swap leaves the order opposite to the host's, so a big-endian host
  // must now hold the little-endian bytes.
  const Bytes random_le = {1, 0, 0, 0};
  const Bytes random_be = {0, 0, 0, 1};
  const Bytes time_le = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  const Bytes time_be = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  const bool big = record::big_endian_host;
  const auto time = uuid.begin() + VARN_UUID_TIME_OFFSET;
  EXPECT_EQ(Bytes(uuid.begin() + VARN_UUID_RANDOM_OFFSET, time),
            big ? random_le : random_be);
  EXPECT_EQ(Bytes(time, uuid.begin() + VARN_UUID_NAME_OFFSET),
            big ? time_le : time_be);
  // Read back in the host's own order, 0x00000001 reversed is 0x01000000, which is 1 << 24 on
  // either kind of host.
  EXPECT_EQ(record::random_of(uuid.data()), 1 << 24);
  EXPECT_EQ(record::name_of(uuid.data()), record::name_of(before.data()));

  // A second swap undoes the first, so one function converts in both directions.
  VARN_Uuid_swap_bytes(uuid.data());
  EXPECT_EQ(uuid, before);
}

TEST(UuidSwapBytes, ConvertsARecordAtAnOddAddress) {
  // The name takes all 20 bytes of its field, leaving no zero at its end.
  const record::Bytes before = record::make(-5, -2.5, "n0123456789abcdefghi");
  record::Bytes converted = before;
  VARN_Uuid_swap_bytes(converted.data());

  // The record at an odd address must give the same bytes as the plain copy converted above.
  record::Placed uuid(before, record::Placed::odd);
  VARN_Uuid_swap_bytes(uuid.data());
  EXPECT_EQ(uuid.bytes(), converted);
  VARN_Uuid_swap_bytes(uuid.data());
  EXPECT_EQ(uuid.bytes(), before);
  EXPECT_TRUE(uuid.guards_intact());
}

}  // namespace
