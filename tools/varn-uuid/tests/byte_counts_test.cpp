// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Numbers of bytes as the memory budget's messages print them: a table of
// sizes in their units, and of a need beside the room it exceeds, which
// never reads as no more than the room.
#include "byte_counts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace varn_uuid_tool {
namespace {

constexpr double kib = 1024;
constexpr double mib = kib * 1024;
constexpr double gib = mib * 1024;
constexpr double tib = gib * 1024;

struct Size {
  double bytes;
  std::string text;
};

void PrintTo(const Size &size, std::ostream *os) {
  *os << size.bytes << " bytes as \"" << size.text << "\"";
}

class BytesText : public testing::TestWithParam<Size> {};

TEST_P(BytesText, ReadsInTheLargestUnitBelowIt) {
  EXPECT_EQ(bytes_text(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BytesText,
    testing::ValuesIn(std::vector<Size>{
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.0 KiB"},
        {1.25 * mib, "1.2 MiB"},  // to the nearest, halves to even
        {604.7 * mib, "604.7 MiB"},
        {1.2 * gib + 1, "1.2 GiB"},
        {116.4 * tib, "116.4 TiB"},
        {3.0 * 1024 * 1024 * tib, "3.0 EiB"},
        {5000.0 * 1024 * 1024 * tib, "5000.0 EiB"},  // no larger unit
    }));

struct Shortage {
  double needed;
  double room;
  std::string needed_text;
  std::string room_text;
};

void PrintTo(const Shortage &shortage, std::ostream *os) {
  *os << shortage.needed << " bytes needed, " << shortage.room
      << " of room, as \"" << shortage.needed_text << "\", \""
      << shortage.room_text << "\"";
}

class NeedAndRoomText : public testing::TestWithParam<Shortage> {};

TEST_P(NeedAndRoomText, ShowsTheNeedAboveTheRoom) {
  const Shortage &shortage = GetParam();
  const NeedAndRoom text = need_and_room_text(shortage.needed, shortage.room);
  EXPECT_EQ(text.needed, shortage.needed_text);
  EXPECT_EQ(text.room, shortage.room_text);
}

INSTANTIATE_TEST_SUITE_P(
    Shortages, NeedAndRoomText,
    testing::ValuesIn(std::vector<Shortage>{
        // Apart in one digit: as bytes_text.
        {1.2 * gib, 976.6 * mib, "1.2 GiB", "976.6 MiB"},
        {116.4 * tib, 0, "116.4 TiB", "0 bytes"},
        // Alike in one: as many more as tell them apart.
        {604.72 * mib, 604.69 * mib, "604.72 MiB", "604.69 MiB"},
        {604.7 * mib + 1, 604.7 * mib, "604.700001 MiB", "604.700000 MiB"},
        // ... and where one digit would show the need below the room.
        {604.74 * mib, 604.66 * mib, "604.74 MiB", "604.66 MiB"},
        // ... in units of their own.
        {1024 * kib + 10, 1023.96 * kib, "1.00 MiB", "1023.96 KiB"},
        // ... in bytes, whole.
        {1001, 1000, "1001 bytes", "1000 bytes"},
        // A need that fits is not the case: as bytes_text.
        {604.7 * mib, 604.7 * mib + 1, "604.7 MiB", "604.7 MiB"},
    }));

// What a text reads as, in bytes.
double read_back(const std::string &text) {
  char *unit = nullptr;
  double value = std::strtod(text.c_str(), &unit);
  for (const char *name : {" KiB", " MiB", " GiB", " TiB", " PiB", " EiB"}) {
    value *= 1024;
    if (std::string(unit) == name) {
      return value;
    }
  }
  EXPECT_EQ(std::string(unit), " bytes") << text;
  return std::strtod(text.c_str(), nullptr);
}

// Whatever the two, near a unit's bounds or far within it and a byte apart
// or many.
TEST(NeedAndRoomText, NeverShowsTheNeedAtOrBelowTheRoom) {
  for (const double room :
       {1023.0, 1024.0 * 1023.95, 1024.0 * 1023.99, 604.7 * mib, 604.75 * mib,
        1023.999 * mib, 1.0 * tib, 8.0 * 1024 * 1024 * tib}) {
    for (const double over : {1.0, 100.0, 0.01 * mib, 0.05 * mib, 1.0 * gib}) {
      if (room + over == room) {
        continue;  // a byte beyond what a double tells apart
      }
      const NeedAndRoom text = need_and_room_text(room + over, room);
      EXPECT_GT(read_back(text.needed), read_back(text.room))
          << text.needed << " needed, " << text.room << " of room";
    }
  }
}

}  // namespace
}  // namespace varn_uuid_tool
