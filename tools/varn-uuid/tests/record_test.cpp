// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// A record's order, equality and key as the program's sort and count use
// them, inline: the order and equality of the library's VARN_Uuid_compare
// and VARN_Uuid_is_equal, over pairs that differ in one byte or none, and a
// key that is the same on hosts of either byte order.
#include "record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

using varn_uuid_tool::Record;

// Bytes 0, 1, ..., 31, with byte at set to value.
Record counting_up(std::size_t at = 0, unsigned char value = 0) {
  Record record{};
  for (std::size_t i = 0; i < sizeof record.bytes; ++i) {
    record.bytes[i] = static_cast<unsigned char>(i);
  }
  record.bytes[at] = value;
  return record;
}

struct Pair {
  const char *label;
  Record first;
  Record second;
};

void PrintTo(const Pair &pair, std::ostream *os) { *os << pair.label; }

const Pair pairs[] = {
    {"Equal", counting_up(), counting_up()},
    {"NullAndNull", Record{}, Record{}},
    {"InTheFirstByte", counting_up(0, 1), counting_up(0, 2)},
    {"InTheFirstByteAbove0x7f", counting_up(0, 0x7f), counting_up(0, 0x80)},
    {"InTheLastByte", counting_up(31, 0x1e), counting_up(31, 0x1f)},
    {"InTheLastByteAbove0x7f", counting_up(31, 0xff), counting_up(31, 0x01)},
    {"InTheLastByteOfAWord", counting_up(7, 0x00), counting_up(7, 0xff)},
    {"InTheFirstByteOfAWord", counting_up(8, 0x90), counting_up(8, 0x10)},
    {"InTheTimeField", counting_up(VARN_UUID_TIME_OFFSET, 0xc0),
     counting_up(VARN_UUID_TIME_OFFSET, 0x40)},
    {"InTheName", counting_up(VARN_UUID_NAME_OFFSET + 5, 0xfe),
     counting_up(VARN_UUID_NAME_OFFSET + 5, 0xfd)},
    {"AllBytesAbove0x7f",
     [] {
       Record record{};
       for (unsigned char &byte : record.bytes) {
         byte = 0xff;
       }
       return record;
     }(),
     Record{}},
};

class RecordOrder : public testing::TestWithParam<Pair> {};

TEST_P(RecordOrder, IsThatOfTheLibrary) {
  const Pair &pair = GetParam();
  const int order = VARN_Uuid_compare(pair.first.bytes, pair.second.bytes);
  EXPECT_EQ(varn_uuid_tool::before(pair.first, pair.second), order < 0);
  EXPECT_EQ(varn_uuid_tool::before(pair.second, pair.first), order > 0);
  EXPECT_EQ(varn_uuid_tool::same(pair.first, pair.second),
            VARN_Uuid_is_equal(pair.first.bytes, pair.second.bytes) == 1);
  if (order == 0) {
    EXPECT_EQ(varn_uuid_tool::key_of(pair.first),
              varn_uuid_tool::key_of(pair.second));
  }
}

INSTANTIATE_TEST_SUITE_P(Record, RecordOrder, testing::ValuesIn(pairs),
                         [](const testing::TestParamInfo<Pair> &info) {
                           return std::string(info.param.label);
                         });

// The key of the same bytes is the same number on every host of a job,
// whatever its byte order, or equal records made on two of them would be
// counted on two ranks: held to the number of the bytes read first to last,
// which a key of words read in the host's own order does not give.
TEST(RecordKey, IsTheSameOnHostsOfEitherByteOrder) {
  EXPECT_EQ(varn_uuid_tool::key_of(counting_up()), 0xda2e5c3b7250f812ULL);
}

}  // namespace
